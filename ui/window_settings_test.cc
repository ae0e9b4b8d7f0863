#include "ui/window_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

namespace zarnovel {
namespace {

// The window's settings file written by hand, byte for byte, in a folder
// of its own for the user's settings: a new one for each file, since
// QSettings keeps what it read of a file that seems unchanged.
class WindowSettingsTest : public ::testing::Test {
 protected:
  void WriteFile(const QByteArray& lines) {
    folder = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(folder->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder->path());
    ASSERT_TRUE(QDir(folder->path()).mkpath(QStringLiteral("zarnovel")));
    QFile file(folder->filePath(QStringLiteral("zarnovel/fimbratsch.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\n" + lines);
  }

  std::unique_ptr<QTemporaryDir> folder;
};

// A value the window does not offer, or bytes that are not text, give the
// default; the others are taken as stored.
TEST_F(WindowSettingsTest, AStoredValueIsTakenOnlyWhereItsSetterAndTheWindowTakeIt) {
  const struct {
    QByteArray line;
    std::string_view setting;
    QString value;
  } cases[] = {
      {"share=50", "anteil", QStringLiteral("50")},
      {"share=33", "anteil", QStringLiteral("100")},
      {"share=50%", "anteil", QStringLiteral("100")},  // the filter's way, not a choice here
      {"share=viel", "anteil", QStringLiteral("100")},
      {"minLength=7", "mindestlaenge", QStringLiteral("7")},
      {"minLength=11", "mindestlaenge", QStringLiteral("4")},
      {"keptWords=\"Karl-Heinz, Maria\"", "behalten", QStringLiteral("Karl-Heinz, Maria")},
      {"keptWords=M\xC3\xBCnchen", "behalten", QStringLiteral("M\u00fcnchen")},
      {"keptWords=M\xFCnchen", "behalten", QString()},
      {"keptWords=@ByteArray(Anna\\xff)", "behalten", QString()},
  };
  for (const auto& c : cases) {
    WriteFile(c.line + '\n');
    const WindowSettings settings = LoadWindowSettings();
    ASSERT_TRUE(settings.conversion.contains(c.setting)) << c.line.constData();
    EXPECT_EQ(settings.conversion.at(c.setting), c.value) << c.line.constData();
  }
}

// What is saved comes back; the mode is not among it, so that the window
// starts with its default every time.
TEST_F(WindowSettingsTest, SavedSettingsComeBackWithoutTheMode) {
  WriteFile("");
  WindowSettings saved = LoadWindowSettings();
  EXPECT_FALSE(saved.conversion.contains("art"));
  saved.conversion.at("anteil") = QStringLiteral("25");
  saved.conversion.at("mindestlaenge") = QStringLiteral("10");
  saved.conversion.at("behalten") = QStringLiteral("Ju\u0308rgen; \u201ELeipzig.\u201C");
  SaveWindowSettings(saved);
  EXPECT_EQ(LoadWindowSettings().conversion, saved.conversion);
}

}  // namespace
}  // namespace zarnovel
