#include "ui/settings_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <string_view>
#include <utility>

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

// Where each setting stands in the window: the objectName of its control,
// the name a screen reader gives it and the hint in an empty field; a
// setting given by its choices has a radio button for each, named here.
struct Place {
  std::string_view setting;
  const char* object_name;
  const char* accessible_name;
  const char* placeholder;
};
constexpr Place kPlaces[] = {
    {"art", nullptr, nullptr, nullptr},
    {"anteil", "shareChoice", "Anteil der vertauschten Wörter", nullptr},
    {"mindestlaenge", "minLengthChoice", "Mindestlänge in Buchstaben", nullptr},
    {"behalten", "keptWordsEdit", "Wörter behalten", "z. B. Anna, Photosynthese"},
};
constexpr std::pair<std::string_view, const char*> kChoiceButtons[] = {
    {"mit-ausnahmen", "withExceptions"},
    {"ohne-ausnahmen", "withoutExceptions"},
};

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& tip) {
  auto* label = new QLabel(text, parent);
  SetColor(*label, QPalette::WindowText, kSilver);
  label->setToolTip(tip);
  label->adjustSize();
  return label;
}

QRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QRadioButton(text, parent);
  button->setObjectName(QLatin1StringView(name));
  button->setFont(SansFont(11));
  SetColor(*button, QPalette::WindowText, kSilver);
  return button;
}

template <typename Control>
Control* Prepare(Control* control, const Place& place, const QString& tip) {
  control->setObjectName(QLatin1StringView(place.object_name));
  control->setAccessibleName(QString::fromUtf8(place.accessible_name));
  control->setToolTip(tip);
  return control;
}

}  // namespace

SettingsPanel::SettingsPanel(QWidget* window) : QWidget(window) {
  setObjectName(QStringLiteral("settingsPanel"));
  // Set before the controls exist, which take it as they are made: a combo
  // box given a font of its own makes its list at once, not when it first
  // opens.
  setFont(SansFont(11));

  for (const Place& place : kPlaces) {
    const ConversionSetting* setting = FindConversionSetting(place.setting);
    Row row{.setting = setting, .buttons = {}};
    const QString tip = Text(setting->tooltip);
    if (setting->given == ConversionSetting::Given::kByChoice) {
      for (const SettingChoice& choice : setting->choices) {
        const auto* button = std::ranges::find_if(
            kChoiceButtons, [&](const auto& named) { return named.first == choice.value; });
        row.buttons << MakeRadioButton(window, button->second, Text(choice.label));
        connect(row.buttons.last(), &QRadioButton::toggled, this, [this](bool checked) {
          if (checked) emit changed();
        });
      }
    } else if (!setting->choices.empty()) {
      auto* box = Prepare(new QComboBox(this), place, tip);
      for (const SettingChoice& choice : setting->choices) {
        box->addItem(Text(choice.label), Text(choice.value));
      }
      connect(box, &QComboBox::currentIndexChanged, this, &SettingsPanel::changed);
      row.control = box;
    } else {
      auto* edit = Prepare(new QLineEdit(this), place, tip);
      if (place.placeholder != nullptr) {
        edit->setPlaceholderText(QString::fromUtf8(place.placeholder));
      }
      connect(edit, &QLineEdit::textEdited, this, [this] {
        typed_ = true;
        emit typed();
      });
      connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (std::exchange(typed_, false)) emit changed();
      });
      row.control = edit;
    }
    if (row.control != nullptr) row.label = MakeLabel(this, Text(setting->label), tip);
    rows_ << row;
  }
  Show({});
}

void SettingsPanel::PlaceModes(const QRect& with_exceptions, const QRect& without_exceptions) {
  const QList<QRadioButton*>& buttons = RowOf("art").buttons;
  buttons[0]->setGeometry(with_exceptions);
  buttons[1]->setGeometry(without_exceptions);
}

const SettingsPanel::Row& SettingsPanel::RowOf(std::string_view setting) const {
  return *std::find_if(rows_.begin(), rows_.end(),
                       [&](const Row& row) { return row.setting->name == setting; });
}

// The share's choice and the words' field stand in one column after the
// wider label; the minimum length ends at the right edge, as the field does.
void SettingsPanel::resizeEvent(QResizeEvent* /*event*/) {
  auto place_label = [](QLabel* label, int right, int top) {
    label->move(right - kLabelGap - label->width(), top + (kRowHeight - label->height()) / 2);
  };
  QLabel* share_label = RowOf("anteil").label;
  QLabel* words_label = RowOf("behalten").label;
  QWidget* min_length = RowOf("mindestlaenge").control;
  const int column = std::max(share_label->width(), words_label->width()) + kLabelGap;
  const int second_row = height() - kRowHeight;
  share_label->move(0, (kRowHeight - share_label->height()) / 2);
  RowOf("anteil").control->setGeometry(column, 0, kShareWidth, kRowHeight);
  min_length->setGeometry(width() - kMinLengthWidth, 0, kMinLengthWidth, kRowHeight);
  place_label(RowOf("mindestlaenge").label, min_length->x(), 0);
  words_label->move(0, second_row + (kRowHeight - words_label->height()) / 2);
  QWidget* words = RowOf("behalten").control;
  words->setGeometry(column, second_row, std::max(width() - column, 0), kRowHeight);
}

QString SettingsPanel::Value(const Row& row) const {
  for (qsizetype i = 0; i < row.buttons.size(); ++i) {
    if (row.buttons[i]->isChecked()) {
      return Text(row.setting->choices[static_cast<std::size_t>(i)].value);
    }
  }
  if (auto* box = qobject_cast<QComboBox*>(row.control)) return box->currentData().toString();
  if (auto* edit = qobject_cast<QLineEdit*>(row.control)) return edit->text();
  return Text(row.setting->default_value);
}

void SettingsPanel::ShowValue(const Row& row, const QString& value) {
  for (qsizetype i = 0; i < row.buttons.size(); ++i) {
    if (Text(row.setting->choices[static_cast<std::size_t>(i)].value) == value) {
      row.buttons[i]->setChecked(true);
    }
  }
  if (auto* box = qobject_cast<QComboBox*>(row.control)) box->setCurrentIndex(box->findData(value));
  if (auto* edit = qobject_cast<QLineEdit*>(row.control)) edit->setText(value);
}

SettingValues SettingsPanel::Settings() const {
  SettingValues values;
  for (const Row& row : rows_) {
    if (row.setting->kept == ConversionSetting::Kept::kAcrossStarts) {
      values[row.setting->name] = Value(row);
    }
  }
  return values;
}

void SettingsPanel::Show(const SettingValues& values) {
  for (const Row& row : rows_) {
    const auto value = values.find(row.setting->name);
    ShowValue(row, value != values.end() ? value->second : Text(row.setting->default_value));
  }
}

// The controls offer only values the setters take, and a QString's UTF-8
// is well formed (Qt writes a lone surrogate as "?"), so every setting is
// taken as shown.
void SettingsPanel::FillOptions(ConversionOptions& options) const {
  for (const Row& row : rows_) {
    const QByteArray utf8 = Value(row).toUtf8();
    row.setting->Set(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
                     options);
  }
}

QList<QWidget*> SettingsPanel::TabOrder() const {
  QList<QWidget*> order;
  for (const Row& row : rows_) {
    for (QRadioButton* button : row.buttons) order << button;
    if (row.control != nullptr) order << row.control;
  }
  return order;
}

}  // namespace zarnovel
