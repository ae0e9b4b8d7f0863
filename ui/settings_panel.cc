#include "ui/settings_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <string_view>

#include "text/kept_word_list.h"
#include "ui/look.h"

namespace zarnovel {
namespace {

// Two rows, beside the two modes: the choices above, the words below, at
// the panel's bottom.
constexpr int kRowHeight = 17;
// Between a label and its control, room for the focus frame beside the control.
constexpr int kLabelGap = 6;
constexpr int kShareWidth = 58;
constexpr int kMinLengthWidth = 44;

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& tip) {
  auto* label = new QLabel(text, parent);
  SetColor(*label, QPalette::WindowText, Silver);
  label->setToolTip(tip);
  label->adjustSize();
  return label;
}

template <typename Control>
Control* Prepare(Control* control, const char* name, const QString& accessible_name,
                 const QString& tip) {
  control->setObjectName(QLatin1StringView(name));
  control->setAccessibleName(accessible_name);
  control->setToolTip(tip);
  return control;
}

}  // namespace

SettingsPanel::SettingsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("settingsPanel"));
  // Set before the controls exist, which take it as they are made: a combo
  // box given a font of its own makes its list at once, not when it first
  // opens.
  setFont(SansFont(11));

  const QString share_tip = QStringLiteral(
      "Wie viele der Wörter, die sich vertauschen lassen, vertauscht werden: bei 100 % alle, "
      "bei 25 % etwa jedes vierte; welche es trifft, entscheidet der Zufall. Die übrigen bleiben "
      "unverändert. Weniger ergibt einen leichteren Text.");
  shareChoice = Prepare(new QComboBox(this), "shareChoice",
                        QStringLiteral("Anteil der vertauschten Wörter"), share_tip);
  for (const ConversionOptions::Share share : ConversionOptions::kShares) {
    const int percent = static_cast<int>(share);
    shareChoice->addItem(QStringLiteral("%1 %").arg(percent), percent);
  }

  const QString min_length_tip = QStringLiteral(
      "Wörter und Wortteile mit weniger Buchstaben bleiben unverändert (4 bis 10, normal 4). "
      "Mehr ergibt einen leichteren Text.");
  minLengthChoice = Prepare(new QComboBox(this), "minLengthChoice",
                            QStringLiteral("Mindestlänge in Buchstaben"), min_length_tip);
  for (int length = ConversionOptions::kShortestMinLength;
       length <= ConversionOptions::kLongestMinLength; ++length) {
    minLengthChoice->addItem(QString::number(length), length);
  }

  const QString kept_words_tip = QStringLiteral(
      "Diese Wörter bleiben unverändert wie die eingebauten Namen, etwa die Namen der Schüler: "
      "als ganzes Wort oder als Teil eines Worts mit Bindestrich. Durch Komma, Semikolon oder "
      "Leerzeichen getrennt; Satzzeichen am Anfang oder Ende eines Worts zählen nicht; auf Groß- "
      "und Kleinschreibung kommt es an.");
  keptWordsEdit = Prepare(new QLineEdit(this), "keptWordsEdit", QStringLiteral("Wörter behalten"),
                          kept_words_tip);
  keptWordsEdit->setPlaceholderText(QStringLiteral("z. B. Anna, Photosynthese"));

  labels = {MakeLabel(this, QStringLiteral("Anteil"), share_tip),
            MakeLabel(this, QStringLiteral("Mindestlänge"), min_length_tip),
            MakeLabel(this, QStringLiteral("Wörter behalten:"), kept_words_tip)};
}

// The share's choice and the words' field stand in one column after the
// wider label; the minimum length ends at the right edge, as the field does.
void SettingsPanel::resizeEvent(QResizeEvent* /*event*/) {
  auto place_label = [](QLabel* label, int right, int top) {
    label->move(right - kLabelGap - label->width(), top + (kRowHeight - label->height()) / 2);
  };
  const int column = std::max(labels[0]->width(), labels[2]->width()) + kLabelGap;
  const int second_row = height() - kRowHeight;
  labels[0]->move(0, (kRowHeight - labels[0]->height()) / 2);
  shareChoice->setGeometry(column, 0, kShareWidth, kRowHeight);
  minLengthChoice->setGeometry(width() - kMinLengthWidth, 0, kMinLengthWidth, kRowHeight);
  place_label(labels[1], minLengthChoice->x(), 0);
  labels[2]->move(0, second_row + (kRowHeight - labels[2]->height()) / 2);
  keptWordsEdit->setGeometry(column, second_row, std::max(width() - column, 0), kRowHeight);
}

ConversionSettings SettingsPanel::Settings() const {
  return {static_cast<ConversionOptions::Share>(shareChoice->currentData().toInt()),
          minLengthChoice->currentData().toInt(), keptWordsEdit->text()};
}

void SettingsPanel::Show(const ConversionSettings& settings) {
  shareChoice->setCurrentIndex(shareChoice->findData(static_cast<int>(settings.share)));
  minLengthChoice->setCurrentIndex(minLengthChoice->findData(settings.min_length));
  keptWordsEdit->setText(settings.kept_words);
}

void SettingsPanel::FillOptions(ConversionOptions& options) const {
  const ConversionSettings settings = Settings();
  options.share = settings.share;
  options.min_length = settings.min_length;
  // A QString's UTF-8 is well formed (Qt writes a lone surrogate as "?"),
  // so every word is taken.
  const QByteArray utf8 = settings.kept_words.toUtf8();
  std::vector<std::u32string> words;
  AddKeptWordList(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), words);
  options.kept_words = KeptWords(std::move(words));
}

QList<QWidget*> SettingsPanel::TabOrder() const {
  return {shareChoice, minLengthChoice, keptWordsEdit};
}

}  // namespace zarnovel
