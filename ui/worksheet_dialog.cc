/*
 * Builds the form that asks for a worksheet's settings and turns its fields back into a
 * WorksheetSettings. The constructor fills the fields from a default-constructed
 * WorksheetSettings, so the defaults are kept in one place. settings() reads the widgets afresh at
 * each call and stores nothing itself.
 */
#include "ui/worksheet_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <array>
#include <utility>

namespace zarnovel {

namespace {

// The choices of line spacing, as the list shows them.
constexpr std::array<std::pair<const char16_t*, LineSpacing>, 3> kLineSpacings = {{
    {u"1", LineSpacing::kSingle},
    {u"1,5", LineSpacing::kOneAndAHalf},
    {u"2", LineSpacing::kDouble},
}};

}  // namespace

WorksheetDialog::WorksheetDialog(const QString& opened_file, QWidget* parent)
    : QDialog(parent),
      title_(new QLineEdit(this)),
      text_size_(new QSpinBox(this)),
      line_spacing_(new QComboBox(this)),
      with_solution_(new QCheckBox(QStringLiteral("Lösung anhängen"), this)) {
  setWindowTitle(QStringLiteral("Arbeitsblatt"));
  const WorksheetSettings defaults;

  title_->setObjectName(QStringLiteral("title"));
  // completeBaseName() drops only the last extension: "Märchen.2024.txt" gives "Märchen.2024".
  if (!opened_file.isEmpty()) title_->setText(QFileInfo(opened_file).completeBaseName());
  text_size_->setObjectName(QStringLiteral("textSize"));
  // The spin box holds its value within this range, which is what PaintWorksheet requires of the
  // size: setting 40 gives 28.
  text_size_->setRange(kMinWorksheetTextSizePt, kMaxWorksheetTextSizePt);
  text_size_->setSuffix(QStringLiteral(" pt"));
  text_size_->setValue(defaults.text_size_pt);
  line_spacing_->setObjectName(QStringLiteral("lineSpacing"));
  for (const auto& [caption, spacing] : kLineSpacings) {
    // Each item carries its enum value as data, so settings() depends neither on the captions nor
    // on their order.
    line_spacing_->addItem(QString::fromUtf16(caption), static_cast<int>(spacing));
  }
  line_spacing_->setCurrentIndex(line_spacing_->findData(static_cast<int>(defaults.line_spacing)));
  with_solution_->setObjectName(QStringLiteral("withSolution"));
  with_solution_->setChecked(defaults.solution == Solution::kAppended);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* form = new QFormLayout(this);
  // addRow() makes the label the field's buddy, so Alt with the letter after "&" moves the focus
  // there; the letters must differ between rows.
  form->addRow(QStringLiteral("&Titel:"), title_);
  form->addRow(QStringLiteral("&Schriftgröße:"), text_size_);
  form->addRow(QStringLiteral("&Zeilenabstand:"), line_spacing_);
  form->addRow(with_solution_);
  form->addRow(buttons);
}

WorksheetSettings WorksheetDialog::settings() const {
  WorksheetSettings settings;
  settings.title = title_->text();
  settings.text_size_pt = text_size_->value();
  // The cast back is valid because the items' data come only from kLineSpacings.
  settings.line_spacing = static_cast<LineSpacing>(line_spacing_->currentData().toInt());
  settings.solution = with_solution_->isChecked() ? Solution::kAppended : Solution::kLeftOut;
  return settings;
}

}  // namespace zarnovel
