/*
 * Builds the form that asks for a worksheet's settings, takes its starting values from QSettings
 * and writes them back on acceptance. Each list entry carries its enum value as an int in the item
 * data, and the same int goes into the settings file, so one array can both fill a list and check
 * a loaded value. The constructor loads, fills and only then connects the change handlers, which
 * keep the proposed task in step with the exercise and the OK button in step with the font. The
 * result is read from the widgets afresh at each call of settings().
 */
#include "ui/worksheet_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <array>
#include <utility>

namespace zarnovel {

namespace {

// QSettings finds its storage by organisation and program name, and the keys lie in the group
// below them. Changing one of the three would leave the kept values unread, and the dialog would
// start from the defaults.
constexpr char kOrganisation[] = "zarnovel";
constexpr char kProgram[] = "fimbratsch";
constexpr char kGroup[] = "worksheet";

// The choices of each list, as it shows them.
constexpr std::array<std::pair<const char16_t*, LineSpacing>, 4> kLineSpacings = {{
    {u"1", LineSpacing::kSingle},
    {u"1,5", LineSpacing::kOneAndAHalf},
    {u"2", LineSpacing::kDouble},
    {u"2,5", LineSpacing::kTwoAndAHalf},
}};
constexpr std::array<std::pair<const char16_t*, Exercise>, 3> kExercises = {{
    {u"Lesetext", Exercise::kReadingText},
    {u"Abschreiben (mit Schreiblinien)", Exercise::kCopying},
    {u"Lesetempo (normal und vertauscht)", Exercise::kReadingSpeed},
}};
constexpr std::array<std::pair<const char16_t*, Solution>, 3> kSolutions = {{
    {u"Vertauschte Wörter unterstrichen", Solution::kUnderlined},
    {u"Vertauschte Wörter fett", Solution::kBold},
    {u"Keine Lösung", Solution::kLeftOut},
}};
// The fonts stand without captions, which the constructor takes from SheetFontName; LoadChoice
// therefore accepts bare values as well as pairs.
constexpr std::array<SheetFont, 4> kFonts = {SheetFont::kSerif, SheetFont::kSans,
                                             SheetFont::kLiteracy, SheetFont::kDyslexia};

template <typename Choice, std::size_t N>
void Fill(QComboBox& list, const std::array<std::pair<const char16_t*, Choice>, N>& choices,
          Choice current) {
  for (const auto& [caption, choice] : choices) {
    list.addItem(QString::fromUtf16(caption), static_cast<int>(choice));
  }
  // The entry is looked up by its value, not its position, so the arrays may be reordered.
  // findData gives -1 for a value that is not listed, which would leave nothing chosen;
  // LoadWorksheetSettings lets only listed values or the defaults through.
  list.setCurrentIndex(list.findData(static_cast<int>(current)));
}

// The choice kept under `key` if it is one of `choices`.
template <typename Choice, typename Choices>
void LoadChoice(const QSettings& kept, const QString& key, const Choices& choices, Choice& choice) {
  // toInt reports failure for a missing key as well as for text that is no number; either way
  // `choice` keeps what the caller had in it.
  bool valid = false;
  const int number = kept.value(key).toInt(&valid);
  if (!valid) return;
  // The kept number is compared with the listed values, not cast directly, so a number without a
  // matching entry never becomes an enum value.
  for (const auto& entry : choices) {
    Choice candidate;
    // The branch must be chosen at compile time: a bare enum entry has no `second`, and a pair
    // cannot be assigned to `candidate`.
    if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Choice>) {
      candidate = entry;
    } else {
      candidate = entry.second;
    }
    if (static_cast<int>(candidate) == number) choice = candidate;
  }
}

// Both bounds are included. A value outside them is dropped, not clamped: with a minimum of 1, a
// kept 0 leaves `number` as it was.
void LoadNumber(const QSettings& kept, const QString& key, int min, int max, int& number) {
  bool valid = false;
  const int value = kept.value(key).toInt(&valid);
  if (valid && value >= min && value <= max) number = value;
}

// The dialog shows these two settings as checkboxes, so the arrays only tell LoadChoice which
// values are valid.
constexpr std::array<NameLine, 2> kNameLines = {NameLine::kShown, NameLine::kLeftOut};
constexpr std::array<LetterSpacing, 2> kLetterSpacings = {LetterSpacing::kNormal,
                                                          LetterSpacing::kWide};

}  // namespace

// Starts from the defaults of WorksheetSettings and replaces fields one by one, so an unusable
// entry costs only its own setting. The title stays empty and the task nullopt.
WorksheetSettings LoadWorksheetSettings() {
  QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  kept.beginGroup(QString::fromLatin1(kGroup));
  WorksheetSettings settings;
  LoadChoice(kept, QStringLiteral("nameLine"), kNameLines, settings.name_line);
  LoadChoice(kept, QStringLiteral("exercise"), kExercises, settings.exercise);
  LoadNumber(kept, QStringLiteral("levels"), 1, kMaxLevels, settings.levels);
  LoadNumber(kept, QStringLiteral("variants"), 1, kMaxVariants, settings.variants);
  LoadChoice(kept, QStringLiteral("solution"), kSolutions, settings.solution);
  LoadChoice(kept, QStringLiteral("font"), kFonts, settings.font);
  LoadNumber(kept, QStringLiteral("textSize"), kMinSheetTextSizePt, kMaxSheetTextSizePt,
             settings.text_size_pt);
  LoadChoice(kept, QStringLiteral("lineSpacing"), kLineSpacings, settings.line_spacing);
  LoadChoice(kept, QStringLiteral("letterSpacing"), kLetterSpacings, settings.letter_spacing);
  return settings;
}

// The group and keys must match those in LoadWorksheetSettings. Enums are stored as their numbers,
// so renumbering the enumerators would change the meaning of settings already kept.
void SaveWorksheetSettings(const WorksheetSettings& settings) {
  QSettings kept(QString::fromLatin1(kOrganisation), QString::fromLatin1(kProgram));
  kept.beginGroup(QString::fromLatin1(kGroup));
  kept.setValue(QStringLiteral("nameLine"), static_cast<int>(settings.name_line));
  kept.setValue(QStringLiteral("exercise"), static_cast<int>(settings.exercise));
  kept.setValue(QStringLiteral("levels"), settings.levels);
  kept.setValue(QStringLiteral("variants"), settings.variants);
  kept.setValue(QStringLiteral("solution"), static_cast<int>(settings.solution));
  kept.setValue(QStringLiteral("font"), static_cast<int>(settings.font));
  kept.setValue(QStringLiteral("textSize"), settings.text_size_pt);
  kept.setValue(QStringLiteral("lineSpacing"), static_cast<int>(settings.line_spacing));
  kept.setValue(QStringLiteral("letterSpacing"), static_cast<int>(settings.letter_spacing));
}

WorksheetDialog::WorksheetDialog(const QString& opened_file, QWidget* parent)
    : QDialog(parent),
      title_(new QLineEdit(this)),
      task_(new QLineEdit(this)),
      name_line_(new QCheckBox(QStringLiteral("Zeile für &Name, Klasse und Datum"), this)),
      font_(new QComboBox(this)),
      font_missing_(new QLabel(this)),
      text_size_(new QSpinBox(this)),
      line_spacing_(new QComboBox(this)),
      wide_spacing_(new QCheckBox(QStringLiteral("&Weitere Buchstaben- und Wortabstände"), this)),
      exercise_(new QComboBox(this)),
      levels_(new QSpinBox(this)),
      variants_(new QSpinBox(this)),
      solution_(new QComboBox(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(QStringLiteral("Arbeitsblatt"));
  const WorksheetSettings kept = LoadWorksheetSettings();

  title_->setObjectName(QStringLiteral("title"));
  // completeBaseName cuts only the last extension: "Brief.neu.txt" proposes "Brief.neu".
  if (!opened_file.isEmpty()) title_->setText(QFileInfo(opened_file).completeBaseName());
  task_->setObjectName(QStringLiteral("task"));
  name_line_->setObjectName(QStringLiteral("nameLine"));
  name_line_->setChecked(kept.name_line == NameLine::kShown);

  font_->setObjectName(QStringLiteral("font"));
  for (const SheetFont font : kFonts) {
    QString caption = SheetFontName(font);
    // Only the caption is marked; the item data stays the plain enum value, so the lookup of the
    // kept font below still finds it.
    if (!SheetFontInstalled(font)) caption += QStringLiteral(" (nicht installiert)");
    font_->addItem(caption, static_cast<int>(font));
  }
  font_->setCurrentIndex(font_->findData(static_cast<int>(kept.font)));
  font_missing_->setObjectName(QStringLiteral("fontMissing"));
  font_missing_->setWordWrap(true);
  text_size_->setObjectName(QStringLiteral("textSize"));
  // The range is set before the value because setValue clamps to the range in force, which is 0 to
  // 99 in a new QSpinBox.
  text_size_->setRange(kMinSheetTextSizePt, kMaxSheetTextSizePt);
  text_size_->setSuffix(QStringLiteral(" pt"));
  text_size_->setValue(kept.text_size_pt);
  line_spacing_->setObjectName(QStringLiteral("lineSpacing"));
  Fill(*line_spacing_, kLineSpacings, kept.line_spacing);
  wide_spacing_->setObjectName(QStringLiteral("wideSpacing"));
  wide_spacing_->setChecked(kept.letter_spacing == LetterSpacing::kWide);

  exercise_->setObjectName(QStringLiteral("exercise"));
  Fill(*exercise_, kExercises, kept.exercise);
  levels_->setObjectName(QStringLiteral("levels"));
  levels_->setRange(1, kMaxLevels);
  levels_->setValue(kept.levels);
  levels_->setToolTip(
      QStringLiteral("Jede Stufe auf neuen Seiten, mit eigener Lösung; bei vier Stufen werden "
                     "25, 50, 75 und 100 % der Wörter vertauscht"));
  variants_->setObjectName(QStringLiteral("variants"));
  variants_->setRange(1, kMaxVariants);
  variants_->setValue(kept.variants);
  variants_->setToolTip(
      QStringLiteral("Ein Klassensatz: jede Variante anders vertauscht, mit eigener Lösung und "
                     "ihrem Startwert klein in der Fußzeile"));
  solution_->setObjectName(QStringLiteral("solution"));
  Fill(*solution_, kSolutions, kept.solution);

  // Filling the lists has called neither handler, as they are connected only below. These calls
  // set the first task, the font message and the OK button, and need the exercise and font lists
  // already filled.
  ExerciseChosen();
  FontChosen();
  connect(exercise_, &QComboBox::currentIndexChanged, this, &WorksheetDialog::ExerciseChosen);
  connect(font_, &QComboBox::currentIndexChanged, this, &WorksheetDialog::FontChosen);
  // accept is virtual, so this connection reaches WorksheetDialog::accept and the settings are
  // saved.
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  // addRow makes each caption a label with the field as its buddy, so the letter after & moves the
  // focus there. A new row needs a letter that no other row or checkbox uses.
  form->addRow(QStringLiteral("&Titel:"), title_);
  form->addRow(QStringLiteral("&Aufgabe:"), task_);
  form->addRow(name_line_);
  form->addRow(QStringLiteral("Ü&bung:"), exercise_);
  form->addRow(QStringLiteral("Sc&hrift:"), font_);
  form->addRow(font_missing_);
  form->addRow(QStringLiteral("&Schriftgröße:"), text_size_);
  form->addRow(QStringLiteral("&Zeilenabstand:"), line_spacing_);
  form->addRow(wide_spacing_);
  form->addRow(QStringLiteral("Stu&fen:"), levels_);
  form->addRow(QStringLiteral("&Varianten:"), variants_);
  form->addRow(QStringLiteral("&Lösung:"), solution_);
  form->addRow(buttons_);
}

// Compares the field with the last proposal to tell whether it was edited. On the first call both
// are empty, so the proposal is filled in. fromUtf8 gets only a pointer here and reads up to the
// terminating null.
void WorksheetDialog::ExerciseChosen() {
  const QString proposed = QString::fromUtf8(
      ProposedTask(static_cast<Exercise>(exercise_->currentData().toInt())).data());
  // A task the user wrote stays.
  if (task_->text() == proposed_task_) task_->setText(proposed);
  // Remembered even when the field kept the user's text, so the next comparison is with the
  // proposal for the exercise now chosen.
  proposed_task_ = proposed;
}

void WorksheetDialog::FontChosen() {
  const auto font = static_cast<SheetFont>(font_->currentData().toInt());
  const bool installed = SheetFontInstalled(font);
  font_missing_->setVisible(!installed);
  // Both names go into one arg call, which replaces %1 and %2 together; a percent sign in the
  // first name could not be taken for a placeholder.
  font_missing_->setText(
      installed ? QString()
                : QStringLiteral("Die Schrift %1 ist nicht installiert (Paket %2). Bitte eine "
                                 "der anderen wählen.")
                      .arg(SheetFontName(font), SheetFontPackage(font)));
  // A kept font that has since been removed disables OK from the start, through the constructor's
  // call.
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(installed);
}

WorksheetSettings WorksheetDialog::settings() const {
  WorksheetSettings settings;
  settings.title = title_->text();
  // The task is set even when the field is empty, so an emptied field means no task; nullopt would
  // bring the proposed one back.
  settings.task = task_->text();
  settings.name_line = name_line_->isChecked() ? NameLine::kShown : NameLine::kLeftOut;
  settings.font = static_cast<SheetFont>(font_->currentData().toInt());
  settings.text_size_pt = text_size_->value();
  settings.line_spacing = static_cast<LineSpacing>(line_spacing_->currentData().toInt());
  settings.letter_spacing =
      wide_spacing_->isChecked() ? LetterSpacing::kWide : LetterSpacing::kNormal;
  settings.exercise = static_cast<Exercise>(exercise_->currentData().toInt());
  settings.levels = levels_->value();
  settings.variants = variants_->value();
  settings.solution = static_cast<Solution>(solution_->currentData().toInt());
  return settings;
}

// Saves before the base class closes the dialog and emits accepted. Cancelling goes through reject
// and leaves the kept settings alone.
void WorksheetDialog::accept() {
  SaveWorksheetSettings(settings());
  QDialog::accept();
}

}  // namespace zarnovel
