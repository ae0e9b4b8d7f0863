// Runs `zarnovel --arbeitsblatt` as a teacher would from a shell, without a
// display, and reads the PDFs back with poppler's tools.

#include "ui/sheet_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ostream>
#include <string>

// Shows Qt's strings as their text in the messages of failed checks.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
// Both overloads stand outside the zarnovel namespace because GoogleTest finds PrintTo by
// argument-dependent lookup, which searches the namespace of the Qt types; inside the anonymous
// namespace below they would be ignored.
void PrintTo(const QStringList& words, std::ostream* out) {
  *out << words.join(u' ').toStdString();
}

namespace zarnovel {
namespace {

// What a finished child process left behind: its exit code and both output streams, decoded as
// UTF-8 so that German messages compare as text.
struct Finished {
  int status;
  QString out;
  QString err;
};

// Runs `program` with `arguments`, with no display and no platform chosen.
Finished RunProgram(const QString& program, const QStringList& arguments, const QString& folder,
                    const QByteArray& input = {}, const QString& font_configuration = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // These changes touch only the child's copy of the environment; the test process keeps its own.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  // Qt prints a warning when this variable is unset, which would break the tests that compare the
  // whole standard error output.
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder);
  if (!font_configuration.isEmpty()) {
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), font_configuration);
  }
  process.setProcessEnvironment(environment);
  // Relative names such as blatt.pdf and Wald.txt in the arguments resolve in this folder, so
  // messages can be compared without the temporary path.
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  if (!input.isNull()) process.write(input);
  // Closed even when nothing was written: a child that reads its standard input to the end would
  // otherwise wait for more until the timeout below.
  process.closeWriteChannel();
  // EXPECT rather than ASSERT, since ASSERT can only return from a void function. A program that
  // cannot be started or runs longer than a minute fails here by its name.
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

// Splits at runs of white space of any kind, so that row breaks, blank lines and indents do not
// count in a comparison: "stehen.\n\nDas" gives "stehen." and "Das". White space at either end
// yields no empty word.
QStringList Words(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The text has 33 words, 17 in the first paragraph and 16 in the second; the reading-speed test
// expects that number on the sheet, so a change here must be carried over there. "Studie" must
// stay too, as one test keeps that word unscrambled.
const QString kText = QStringLiteral(
    "Gemäß einer Studie der Universität ist es egal, in welcher Reihenfolge die Buchstaben "
    "in einem Wort stehen.\n\nDas einzig wichtige ist, dass der erste und der letzte "
    "Buchstabe an der richtigen Stelle sind.\n");
// Each row of underscores is one word to Words(), so its exact length is part of the comparison.
const QString kNameLine =
    QStringLiteral("Name: ________________ Klasse: ______ Datum: ____________");

// GoogleTest makes a new fixture for each test, so each starts with a folder that holds only
// Wald.txt. Within one test, later calls of Sheet() write over the same blatt.pdf.
class SheetCommandTest : public ::testing::Test {
 protected:
  // A failed ASSERT here also skips the test's body. The file is closed, and so fully written,
  // when `file` goes out of scope, before a program reads it.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QFile file(Path(QStringLiteral("Wald.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kText.toUtf8());
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  Finished Zarnovel(const QStringList& arguments) {
    return RunProgram(QStringLiteral(ZARNOVEL_PROGRAM), arguments, dir_.path());
  }
  // The filter's output for the text with `options`: the words the sheet
  // must show for the same seed.
  QStringList Filtered(const QStringList& options) {
    // The text goes in through standard input. Callers must pass a --seed, and the same scrambling
    // options as the sheet, or the two programs' words have no reason to agree.
    const Finished run =
        RunProgram(QStringLiteral(ZARNOVEL_CLI), options, dir_.path(), kText.toUtf8());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return Words(run.out);
  }
  // Makes blatt.pdf with `options` and returns its pages' text.
  QStringList Sheet(const QStringList& options) {
    const Finished run = Zarnovel(QStringList{QStringLiteral("--arbeitsblatt=blatt.pdf")} +
                                  QStringList(options) + QStringList{QStringLiteral("Wald.txt")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The "-" sends the text to standard output, where pdftotext ends each page with a form feed.
    // Two pages thus split into three parts, the last one empty.
    QStringList pages =
        Poppler(QStringLiteral("pdftotext"), {Pdf(), QStringLiteral("-")}).split(u'\f');
    // Only the part after the last form feed is dropped; a blank page in the middle stays and
    // shows up in the page count.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
  }
  QString Pdf() const { return Path(QStringLiteral("blatt.pdf")); }
  QString Poppler(const QString& tool, const QStringList& arguments) {
    const Finished run = RunProgram(tool, arguments, dir_.path());
    EXPECT_EQ(run.status, 0) << tool.toStdString() << ": " << run.err.toStdString();
    return run.out;
  }

  QTemporaryDir dir_;
};

// The process is set up by hand because RunProgram() removes QT_QPA_PLATFORM, which this test must
// set.
TEST_F(SheetCommandTest, HelpListsEveryOptionWithoutAWindow) {
  // With the X11 platform and no display, a window would end the program.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(ZARNOVEL_PROGRAM), {QStringLiteral("--help")});
  ASSERT_TRUE(process.waitForFinished());
  EXPECT_EQ(process.exitCode(), 0);
  // A platform plugin that fails to reach a display complains on the standard error output, so
  // this must stay empty.
  EXPECT_EQ(process.readAllStandardError(), QByteArray());
  const QString help = QString::fromUtf8(process.readAllStandardOutput());
  for (const char* option : {"--arbeitsblatt=BLATT.pdf",
                             "--titel=",
                             "--aufgabe=",
                             "--kopfzeile",
                             "--ohne-kopfzeile",
                             "--schrift=",
                             "--schriftgroesse=",
                             "--zeilenabstand=",
                             "--weite-abstaende",
                             "--uebung=",
                             "--stufen=",
                             "--varianten=",
                             "--loesung=",
                             "--mit-ausnahmen",
                             "--ohne-ausnahmen",
                             "--anteil=",
                             "--mindestlaenge=",
                             "--behalten=",
                             "--behalten-datei=",
                             "--seed=",
                             "--help",
                             "--version"}) {
    // The two leading dashes keep the entries apart: "--ohne-kopfzeile" contains "-kopfzeile" but
    // not "--kopfzeile", so it cannot stand in for the other option.
    EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
  }
  // The same object is started again and keeps its environment, so --version too must work with
  // xcb and no display.
  process.start(QStringLiteral(ZARNOVEL_PROGRAM), {QStringLiteral("--version")});
  ASSERT_TRUE(process.waitForFinished());
  EXPECT_EQ(process.exitCode(), 0);
  // The line break after the version makes the match exact at its end; a longer number that merely
  // begins the same would fail. More lines may follow.
  EXPECT_TRUE(process.readAllStandardOutput().startsWith("zarnovel " ZARNOVEL_VERSION "\n"));
}

TEST_F(SheetCommandTest, AWrongCallSaysWhatIsWrongAndWritesNothing) {
  // `problem` is only the part that differs between calls; the program's name before it and the
  // usage lines after it are added in the comparison.
  struct Case {
    QStringList arguments;
    const char* problem;
  };
  const QString sheet = QStringLiteral("--arbeitsblatt=blatt.pdf");
  const QString text = QStringLiteral("Wald.txt");
  // Each call has a single fault, so the expected message is the only one that fits. Numbers are
  // often taken just outside the range, such as 37 for 10 to 36 or 5 for 1 to 4. "--varianten",
  // "0" covers the form with a separate value, and "--titel" stands last so that no word is left
  // to be its value.
  for (const Case& c : {
           Case{{sheet, "--schrift=Comic", text},
                "unbekannte Schrift „Comic“ (erlaubt: serif, sans, andika oder opendyslexic)"},
           Case{{sheet, "--schriftgroesse=37", text},
                "ungültige Schriftgröße „37“ (erlaubt: 10 bis 36)"},
           Case{{sheet, "--zeilenabstand=3", text},
                "ungültiger Zeilenabstand „3“ (erlaubt: 1, 1,5, 2 oder 2,5)"},
           Case{{sheet, "--uebung=diktat", text},
                "unbekannte Übung „diktat“ (erlaubt: lesetext, abschreiben oder lesetempo)"},
           Case{{sheet, "--stufen=5", text}, "ungültige Zahl der Stufen „5“ (erlaubt: 1 bis 4)"},
           Case{{sheet, "--varianten", "0", text},
                "ungültige Zahl der Varianten „0“ (erlaubt: 1 bis 40)"},
           Case{{sheet, "--loesung=kursiv", text},
                "ungültige Lösung „kursiv“ (erlaubt: unterstrichen, fett oder ohne)"},
           Case{{sheet, "--anteil=30", text},
                "ungültiger Anteil „30“ (erlaubt: 100, 75, 50 oder 25)"},
           Case{{sheet, "--mindestlaenge=3", text},
                "ungültige Mindestlänge „3“ (erlaubt: 4 bis 10)"},
           Case{{sheet, "--seed=-1", text},
                "ungültiger Startwert „-1“ (erlaubt: 0 bis 18446744073709551615)"},
           Case{{sheet, "--behalten=,", text}, "kein Wort zum Behalten in „,“"},
           Case{{sheet, text, "--titel"}, "Option „--titel“ braucht einen Wert"},
           Case{{sheet, "--ohne-kopfzeile=ja", text},
                "Option „--ohne-kopfzeile“ erlaubt keinen Wert"},
           Case{{sheet, "--farbe=rot", text}, "unbekannte Option „--farbe=rot“"},
           Case{{sheet, "-x", text}, "unbekannte Option „-x“"},
           Case{{"--titel=Wald", text}, "es fehlt --arbeitsblatt=BLATT.pdf"},
           Case{{sheet}, "keine Textdatei angegeben"},
           Case{{sheet, text, "b.txt"}, "mehr als eine Textdatei: „b.txt“"},
       }) {
    const Finished run = Zarnovel(c.arguments);
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    EXPECT_EQ(run.status, 2);
    // The whole output is compared, so a second message or a stray warning fails as well.
    EXPECT_EQ(run.err, QStringLiteral("zarnovel: %1\nAufruf: zarnovel --arbeitsblatt=BLATT.pdf "
                                      "[OPTION ...] TEXT.txt\nWeitere Informationen mit "
                                      "„zarnovel --help“.\n")
                           .arg(QString::fromUtf8(c.problem)));
    EXPECT_FALSE(QFile::exists(Pdf()));
  }
}

TEST_F(SheetCommandTest, AFileThatFailsIsNamed) {
  // The file is not zero bytes long but holds only white space, which must count as no text.
  QFile empty(Path(QStringLiteral("leer.txt")));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.write("\n  \n");
  // Closed by hand because `empty` lives to the end of the test, and its buffered bytes might
  // otherwise not be in the file when the program reads it.
  empty.close();
  struct Case {
    QStringList arguments;
    const char* message;
  };
  for (const Case& c : {
           Case{{"--arbeitsblatt=blatt.pdf", "fehlt.txt"},
                "zarnovel: fehlt.txt: Datei nicht gefunden\n"},
           Case{{"--arbeitsblatt=blatt.pdf", "leer.txt"},
                "zarnovel: leer.txt: enthält keinen Text; kein Arbeitsblatt gespeichert\n"},
           Case{{"--arbeitsblatt=ordner/blatt.pdf", "Wald.txt"},
                "zarnovel: ordner/blatt.pdf: Ordner nicht gefunden; nichts gespeichert\n"},
       }) {
    const Finished run = Zarnovel(c.arguments);
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    EXPECT_EQ(run.status, 1);
    // Other lines, such as the platform's own, may appear here, so only those with the program's
    // prefix are kept. Splitting removed the line breaks, hence the one added at the end. A second
    // message of the program would still fail the comparison.
    EXPECT_EQ(run.err.split(u'\n').filter(QStringLiteral("zarnovel:")).join(u'\n') + u'\n',
              QString::fromUtf8(c.message));
    // For "ordner/blatt.pdf" this checks that the sheet did not land in the working folder
    // instead.
    EXPECT_FALSE(QFile::exists(Pdf()));
  }
}

// A sheet named as its own text, by the same name, another spelling or a
// link, would replace the text with the PDF: nothing is written.
TEST_F(SheetCommandTest, TheSheetNeverReplacesItsText) {
  // blatt.pdf becomes a symbolic link to the text, so the third name below reaches the same file
  // although the two names have nothing in common.
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("Wald.txt")), Pdf()));
  for (const char* pdf : {"Wald.txt", "./Wald.txt", "blatt.pdf"}) {
    const Finished run =
        Zarnovel({QStringLiteral("--arbeitsblatt=") + pdf, QStringLiteral("Wald.txt")});
    EXPECT_EQ(run.status, 1) << pdf;
    EXPECT_TRUE(run.err.contains(QStringLiteral("zarnovel: %1: ist die Textdatei selbst; kein "
                                                "Arbeitsblatt gespeichert\n")
                                     .arg(pdf)))
        << run.err.toStdString();
    // Read again after every call, so a damaged text is reported with the name that caused it.
    QFile text(Path(QStringLiteral("Wald.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(text.readAll()), kText) << pdf;
  }
}

// Where the chosen font is missing, nothing is written and the message
// names the package that brings it; the serif is always there.
TEST_F(SheetCommandTest, AMissingFontIsNamed) {
  // A fontconfig file handed to the child, so the result does not depend on the fonts installed on
  // the machine that runs the test.
  const QString only = QStringLiteral(ZARNOVEL_LIBERATION_FONTS_ONLY);
  const QStringList arguments = {QStringLiteral("--arbeitsblatt=blatt.pdf"),
                                 QStringLiteral("--schrift=opendyslexic"),
                                 QStringLiteral("Wald.txt")};
  const Finished missing =
      RunProgram(QStringLiteral(ZARNOVEL_PROGRAM), arguments, dir_.path(), {}, only);
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(missing.err.endsWith(
      QStringLiteral("zarnovel: die Schrift OpenDyslexic ist nicht installiert (Paket "
                     "fonts-opendyslexic); kein Arbeitsblatt gespeichert\n")))
      << missing.err.toStdString();
  EXPECT_FALSE(QFile::exists(Pdf()));
  // The same font configuration without --schrift succeeds, which shows that the failure above
  // came from the chosen font. This run must come second, as it creates the PDF that must not
  // exist after the first.
  const Finished serif =
      RunProgram(QStringLiteral(ZARNOVEL_PROGRAM), {arguments[0], QStringLiteral("Wald.txt")},
                 dir_.path(), {}, only);
  EXPECT_EQ(serif.status, 0) << serif.err.toStdString();
  EXPECT_TRUE(QFile::exists(Pdf()));
}

// The sheet shows the filter's words for the same seed, under the name
// line, the title (the file's name) and the task; the solution repeats the
// title, and its pages are counted apart.
TEST_F(SheetCommandTest, TheSheetIsTheFiltersTextWithHeaderAndSolution) {
  const QStringList pages = Sheet({QStringLiteral("--seed=5")});
  // ASSERT, because the pages are indexed below.
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(Words(pages[0]), Words(kNameLine + QStringLiteral(" Wald Lies den Text.")) +
                                 Filtered({QStringLiteral("--seed=5")}) +
                                 Words(QStringLiteral("Seite 1 von 1")));
  // The solution holds the text unscrambled. Its footer says page 1 of 1 although it is the second
  // page of the PDF.
  EXPECT_EQ(Words(pages[1]), Words(QStringLiteral("Lösung Wald ") + kText +
                                   QStringLiteral(" Lösung, Seite 1 von 1")));
  // The scrambling options go to both programs, the layout options only to the sheet. The pages
  // are joined, so an unwanted solution would show up as extra words.
  EXPECT_EQ(
      Words(Sheet({QStringLiteral("--seed=5"), QStringLiteral("--ohne-kopfzeile"),
                   QStringLiteral("--titel=Lesen üben"), QStringLiteral("--aufgabe=Lies laut."),
                   QStringLiteral("--loesung=ohne"), QStringLiteral("--anteil=50"),
                   QStringLiteral("--ohne-ausnahmen"), QStringLiteral("--behalten=Studie")})
                .join(u' ')),
      Words(QStringLiteral("Lesen üben Lies laut.")) +
          Filtered({QStringLiteral("--seed=5"), QStringLiteral("--anteil=50"),
                    QStringLiteral("--ohne-ausnahmen"), QStringLiteral("--behalten=Studie")}) +
          Words(QStringLiteral("Seite 1 von 1")));
}

TEST_F(SheetCommandTest, FontsAreEmbeddedAsChosen) {
  struct Case {
    const char* font;
    const char* embedded;
  };
  // "Andika" is written with a capital although the usage message lists "andika", so upper and
  // lower case must not matter.
  for (const Case& c : {Case{"serif", "Serif"}, Case{"sans", "LiberationSans"},
                        Case{"Andika", "Andika"}, Case{"opendyslexic", "OpenDyslexic"}}) {
    SCOPED_TRACE(c.font);
    // Called for the PDF it leaves behind; the returned text is not needed. Size 36 and spacing
    // 2,5 are the largest values allowed.
    Sheet({QStringLiteral("--schrift=%1").arg(QString::fromUtf8(c.font)),
           QStringLiteral("--schriftgroesse=36"), QStringLiteral("--zeilenabstand=2,5"),
           QStringLiteral("--weite-abstaende")});
    // pdffonts prints two heading rows, the column names and a row of dashes, which mid(2) drops.
    const QStringList fonts =
        Poppler(QStringLiteral("pdffonts"), {Pdf()}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // Without this, a PDF with no fonts would pass, since the loop would check nothing.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
      EXPECT_TRUE(font.contains(QString::fromUtf8(c.embedded))) << font.toStdString();
      // The three columns are embedded, subset and Unicode map. The first and last must be "yes",
      // the last so that text can be copied out of the PDF; whether the font is a subset does not
      // matter.
      EXPECT_TRUE(font.contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +yes "))))
          << font.toStdString();
    }
  }
}

// Levels and variants come in order, each from a new page with its own
// solution after all of them; a variant's seed, in its footer, makes it
// again with the filter.
TEST_F(SheetCommandTest, LevelsAndVariantsComeInOrderWithTheirSolutions) {
  // Two below the end of the 64-bit range, so that three variants also cover the wrap: they use
  // 18446744073709551614, 18446744073709551615 and then 0.
  const QString seed = QStringLiteral("--seed=18446744073709551614");
  struct Page {
    const char* heading;
    QStringList filter_options;  // the words of the pupils' page
    const char* footer;
  };
  struct Case {
    QStringList options;
    std::vector<Page> pupils;
  };
  const QString wrapped = QStringLiteral("--seed=18446744073709551615");
  // Levels share one seed and differ in the share of words, 25, 50, 75 and then the filter's
  // default; their footers name no seed. Variants each take the next seed and name it.
  for (const Case& c : {
           Case{{QStringLiteral("--stufen=4")},
                {{"Stufe 1 von 4", {seed, QStringLiteral("--anteil=25")}, "Seite 1 von 1"},
                 {"Stufe 2 von 4", {seed, QStringLiteral("--anteil=50")}, "Seite 1 von 1"},
                 {"Stufe 3 von 4", {seed, QStringLiteral("--anteil=75")}, "Seite 1 von 1"},
                 {"Stufe 4 von 4", {seed}, "Seite 1 von 1"}}},
           Case{{QStringLiteral("--varianten=3"), QStringLiteral("--uebung=abschreiben")},
                {{"Variante 1", {seed}, "Seite 1 von 1 Startwert 18446744073709551614"},
                 {"Variante 2", {wrapped}, "Seite 1 von 1 Startwert 18446744073709551615"},
                 {"Variante 3", {QStringLiteral("--seed=0")}, "Seite 1 von 1 Startwert 0"}}},
       }) {
    SCOPED_TRACE(c.options.join(u' ').toStdString());
    // An empty title counts as given, so the file's name does not take its place and each page
    // begins with its heading.
    const QStringList pages =
        Sheet(QStringList{seed, QStringLiteral("--ohne-kopfzeile"), QStringLiteral("--aufgabe="),
                          QStringLiteral("--titel=")} +
              c.options);
    // One pupils' page and one solution for each entry: 8 pages for four levels, 6 for three
    // variants.
    ASSERT_EQ(pages.size(), 2 * c.pupils.size());
    for (std::size_t i = 0; i < c.pupils.size(); ++i) {
      const Page& page = c.pupils[i];
      SCOPED_TRACE(page.heading);
      EXPECT_EQ(Words(pages[i]), Words(QString::fromUtf8(page.heading)) +
                                     Filtered(page.filter_options) +
                                     Words(QString::fromUtf8(page.footer)));
      // All pupils' pages come first, so the solution to page i lies c.pupils.size() further on:
      // of four levels, the second is pages[1] and its solution pages[5].
      EXPECT_EQ(Words(pages[c.pupils.size() + i]),
                Words(QStringLiteral("Lösung: %1 ").arg(QString::fromUtf8(page.heading)) + kText +
                      QStringLiteral(" Lösung, ") + QString::fromUtf8(page.footer)));
    }
  }
}

// The solution's bold words are those that the sheet shows scrambled.
TEST_F(SheetCommandTest, TheSolutionMarksTheScrambledWordsInBold) {
  const QStringList pages =
      Sheet({QStringLiteral("--seed=9"), QStringLiteral("--anteil=50"),
             QStringLiteral("--loesung=fett"), QStringLiteral("--ohne-kopfzeile"),
             QStringLiteral("--aufgabe="), QStringLiteral("--titel=")});
  const QStringList shown = Filtered({QStringLiteral("--seed=9"), QStringLiteral("--anteil=50")});
  const QStringList original = Words(kText);
  // The loop below compares word by word at the same index, which needs lists of equal length.
  ASSERT_EQ(shown.size(), original.size());
  // A mark covers a word from its first letter to its last.
  static const QRegularExpression edges(
      QStringLiteral("^[^\\p{L}\\p{N}]+|[^\\p{L}\\p{N}\\p{M}]+$"));
  // The solution's heading is bold too and comes first. With the title and task empty, no other
  // heading is expected among the bold words.
  QStringList changed{QStringLiteral("Lösung")};
  for (qsizetype i = 0; i < original.size(); ++i) {
    // The expected word is the original, without the punctuation around it: "egal," becomes
    // "egal".
    if (shown[i] != original[i]) changed << QString(original[i]).remove(edges);
  }
  // Guards against a trivial pass. The list includes the heading, so more than 3 entries means at
  // least three scrambled words, and the upper bound means that some words stayed as they were.
  ASSERT_GT(changed.size(), 3);
  ASSERT_LT(changed.size(), original.size());
  // Reads from page 2 on, which is the solution, and leaves out images.
  const QString xml =
      Poppler(QStringLiteral("pdftohtml"),
              {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
               QStringLiteral("-f"), QStringLiteral("2"), Pdf()});
  static const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
  QStringList bold_words;
  for (const QRegularExpressionMatch& match : bold.globalMatch(xml)) {
    // One bold stretch may cover several neighbouring words, so it is split before the comparison.
    // Order and repeated words count.
    bold_words += Words(match.captured(1));
  }
  EXPECT_EQ(bold_words, changed);
}

// The reading-speed sheet: the text plain, then scrambled, each with a box
// for the time that gives the number of words.
TEST_F(SheetCommandTest, TheReadingSpeedSheetTimesBothTexts) {
  const QStringList pages =
      Sheet({QStringLiteral("--seed=3"), QStringLiteral("--uebung=lesetempo"),
             QStringLiteral("--ohne-kopfzeile"), QStringLiteral("--schriftgroesse=10"),
             QStringLiteral("--loesung=ohne")});
  ASSERT_EQ(pages.size(), 1);
  // The box is expected twice, once after each text. The spaces at both ends keep its words apart
  // from the text it is joined to.
  const QString box =
      QStringLiteral(" Zeit: ________ Sekunden Wörter: 33 Wörter pro Minute: ________ ");
  const QStringList words = Words(pages[0]);
  // The task is taken from ProposedTask(), so a new wording there needs no change here.
  const QStringList want = Words(QStringLiteral("Wald ") +
                                 QString::fromUtf8(ProposedTask(Exercise::kReadingSpeed).data()) +
                                 QStringLiteral(" Text 1: normal ") + kText + box +
                                 QStringLiteral("Text 2: vertauscht")) +
                           Filtered({QStringLiteral("--seed=3")}) +
                           Words(box + QStringLiteral("Seite 1 von 1"));
  EXPECT_EQ(words, want);
}

}  // namespace
}  // namespace zarnovel

// QProcess needs an application object, which must outlive the tests. QCoreApplication is enough
// and needs no display itself; only the child processes deal with windows.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
