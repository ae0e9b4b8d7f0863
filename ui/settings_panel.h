#ifndef ZARNOVEL_UI_SETTINGS_PANEL_H_
#define ZARNOVEL_UI_SETTINGS_PANEL_H_

// The conversion's settings as the window shows them, made from their
// description (engine/conversion_settings.h): the two modes as radio
// buttons on the window, and beside them "Anteil", "Mindestlänge" and
// "Wörter behalten:", silver labels on the window's navy, in two rows.

#include <QList>
#include <QRect>
#include <QWidget>

#include "engine/conversion.h"
#include "engine/conversion_settings.h"
#include "ui/window_settings.h"

class QLabel;
class QRadioButton;

namespace zarnovel {

class SettingsPanel : public QWidget {
  Q_OBJECT

 public:
  // The settings beside the modes fill the panel's two rows (drawn for 295
  // by 35 pixels), the words' field taking what is left of the second. The
  // mode buttons are children of `window`, placed by PlaceModes, so that
  // they keep their own place in the window's layout.
  explicit SettingsPanel(QWidget* window);

  void PlaceModes(const QRect& with_exceptions, const QRect& without_exceptions);

  // The values of the settings kept across starts as the controls show
  // them, and showing such values; a setting without one shows its default.
  SettingValues Settings() const;
  void Show(const SettingValues& values);

  // Every setting into `options`, the words in NFC, as the engine needs them.
  // REQUIRES: options as made; each setting is put in through its setter.
  void FillOptions(ConversionOptions& options) const;

  // The controls in the order Tab visits them: the modes, then the rest.
  QList<QWidget*> TabOrder() const;

 signals:
  // A mode or a choice was made, or typing into the words' field ended
  // (Return, or the focus left it) after it was edited.
  void changed();
  // A key edited the words' field.
  void typed();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // A setting and the control that shows it: the buttons of its choices,
  // or one choice box or line edit.
  struct Row {
    const ConversionSetting* setting;
    QList<QRadioButton*> buttons;
    QWidget* control = nullptr;
    QLabel* label = nullptr;
  };

  QString Value(const Row& row) const;
  void ShowValue(const Row& row, const QString& value);
  // REQUIRES: the window shows `setting`.
  const Row& RowOf(std::string_view setting) const;

  QList<Row> rows_;     // in the order of the description
  bool typed_ = false;  // the words' field was edited since changed() last
};

}  // namespace zarnovel

#endif  // ZARNOVEL_UI_SETTINGS_PANEL_H_
