#ifndef ZARNOVEL_UI_SETTINGS_PANEL_H_
#define ZARNOVEL_UI_SETTINGS_PANEL_H_

// The conversion's settings beside the modes: "Anteil", "Mindestlänge" and
// "Wörter behalten:", silver labels on the window's navy, in two rows.

#include <QList>
#include <QWidget>

#include "engine/conversion.h"
#include "ui/window_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace zarnovel {

class SettingsPanel : public QWidget {
  Q_OBJECT

 public:
  // The controls fill the panel's two rows (drawn for 295 by 35 pixels), the
  // words' field taking what is left of the second.
  explicit SettingsPanel(QWidget* parent);

  // The controls as they show the settings, and the settings shown.
  ConversionSettings Settings() const;
  void Show(const ConversionSettings& settings);

  // The share, the minimum length and the kept words into `options`, the
  // words in NFC, as the engine needs them.
  void FillOptions(ConversionOptions& options) const;

  // The controls in the order Tab visits them.
  QList<QWidget*> TabOrder() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QComboBox* shareChoice;
  QComboBox* minLengthChoice;
  QLineEdit* keptWordsEdit;
  QList<QLabel*> labels;  // one before each control, in the same order
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_SETTINGS_PANEL_H_
