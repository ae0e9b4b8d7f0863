#include "ui/engine_bridge.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <stop_token>

namespace zarnovel {
namespace {

// Past two reseeding points of the run, with blank lines, spaces to
// collapse, decomposed umlauts and a last line without a break.
QString SampleText() {
  QFile file(QStringLiteral(ZARNOVEL_EXAMPLE_TEXT));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(file.readAll()).repeated(60);
  text += QStringLiteral("\n\n  Mu\u0308nchen   und  Ko\u0308ln\nDas Ende ohne Umbruch");
  return text;
}

QString Filter(const QStringList& options, const QString& text) {
  QProcess filter;
  filter.start(QStringLiteral(ZARNOVEL_CLI), options);
  filter.write(text.toUtf8());
  filter.closeWriteChannel();
  EXPECT_TRUE(filter.waitForFinished(30000));
  EXPECT_EQ(filter.exitCode(), 0) << filter.readAllStandardError().toStdString();
  return QString::fromUtf8(filter.readAllStandardOutput());
}

// Fed one line at a time, the window's conversion is the filter's for the
// same seed, in both modes and with the teacher's settings.
TEST(ConvertParagraphsTest, GivesTheFiltersOutputForTheSameSeed) {
  const QString text = SampleText();
  struct Case {
    ConversionOptions::Mode mode;
    ConversionOptions::Share share;
    int min_length;
    QStringList options;
  };
  const Case cases[] = {
      {ConversionOptions::Mode::kWithExceptions, ConversionOptions::Share::kAll, 4, {}},
      {ConversionOptions::Mode::kWithoutExceptions,
       ConversionOptions::Share::kAll,
       4,
       {QStringLiteral("--ohne-ausnahmen")}},
      {ConversionOptions::Mode::kWithExceptions,
       ConversionOptions::Share::kHalf,
       6,
       {QStringLiteral("--anteil=50"), QStringLiteral("--mindestlaenge=6")}},
  };
  for (const Case& c : cases) {
    ConversionOptions options;
    options.mode = c.mode;
    options.share = c.share;
    options.min_length = c.min_length;
    const std::optional<WindowConversion> window =
        ConvertParagraphs(text, options, 1234, {}, [](int) {});
    ASSERT_TRUE(window);
    // The window ends every line with a break; the filter keeps a last line
    // without one as it is.
    EXPECT_EQ(window->text,
              Filter(c.options + QStringList{QStringLiteral("--seed=1234")}, text) + u'\n')
        << c.options.join(u' ').toStdString();
  }
}

TEST(ConvertParagraphsTest, StopsWhenAsked) {
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(ConvertParagraphs(SampleText(), {}, 1, stop.get_token(), [](int) {}));
}

}  // namespace
}  // namespace zarnovel
