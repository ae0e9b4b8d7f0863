// Makes worksheets as PDF files and reads them back with poppler's tools
// (pdftotext, pdfinfo, pdffonts), as a reader of the file would see them.

#include "ui/worksheet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>

#include "text/file_message.h"
#include "ui/worksheet_dialog.h"

// Shows a QString as its text in the messages of failed checks.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace zarnovel {
namespace {

// The standard output of one of poppler's tools.
QString Poppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  EXPECT_TRUE(process.waitForFinished()) << tool.toStdString();
  EXPECT_EQ(process.exitCode(), 0)
      << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& pdf) {
  return Poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
}

QString PdfInfo(const QString& pdf, const QString& field) {
  const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                QRegularExpression::MultilineOption);
  return line.match(Poppler(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Where two lists of words first differ, or "" where they are the same.
std::string FirstDifference(const QStringList& got, const QStringList& want) {
  const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (at.first == got.end() && at.second == want.end()) return {};
  const auto shown = [](const QStringList& words, QStringList::const_iterator i) {
    return i == words.end() ? std::string("(end)") : i->toStdString();
  };
  return "word " + std::to_string(at.first - got.begin()) + ": got " + shown(got, at.first) +
         ", want " + shown(want, at.second);
}

QStringList Words(const QString& text) {
  return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The text of each page, footer and all.
QStringList Pages(const QString& pdf) {
  QStringList pages = PdfText(pdf).split(u'\f');
  if (pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The words of the pages without their footers.
QStringList BodyWords(const QStringList& pages) {
  const QRegularExpression footer(QStringLiteral("Seite \\d+ von \\d+"));
  QStringList words;
  for (QString page : pages) words += Words(page.remove(footer));
  return words;
}

// A paragraph of `count` words, each marked with its paragraph and place,
// with compounds and the letters that fonts join (fi, ff, fl), each word
// narrower than a line at the largest size.
QString Paragraph(int number, int count) {
  static const QStringList kStems = {QStringLiteral("Dampfschifffahrt"), QStringLiteral("Häuschen"),
                                     QStringLiteral("auffliegen"),       QStringLiteral("Straße"),
                                     QStringLiteral("Öffnungszeiten"),   QStringLiteral("zu"),
                                     QStringLiteral("Pflichtfeld"),      QStringLiteral("Übermut")};
  QStringList words;
  for (int i = 0; i < count; ++i) {
    words << QStringLiteral("%1%2-%3").arg(kStems[i % kStems.size()]).arg(number).arg(i);
  }
  return words.join(u' ');
}

WorksheetText Texts(const QString& scrambled, const QString& original) {
  return {scrambled, original, {}};
}

// Settings that put nothing on the pages but the text and the footers.
WorksheetSettings TextOnly() {
  WorksheetSettings settings;
  settings.name_line = NameLine::kLeftOut;
  settings.task = QString();
  settings.solution = Solution::kLeftOut;
  return settings;
}

class WorksheetTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(WorksheetTest, PdfIsAnA4SheetOfTextWithItsSolution) {
  const WorksheetText text =
      Texts(QStringLiteral("Das Gherin lseit adners.\n\nGmäeß eneir Sduite"),
            QStringLiteral("Das Gehirn liest anders.\n\nGemäß einer Studie"));
  WorksheetSettings settings;
  settings.title = QStringLiteral("Lesen üben");
  const QString pdf = Path(QStringLiteral("blatt.pdf"));
  ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);

  EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
  EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), settings.title);
  const QStringList pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 2);
  // The solution's pages are counted apart from the pupils'.
  EXPECT_EQ(Words(pages[0]), Words(QStringLiteral("Name: ________________ Klasse: ______ Datum: "
                                                  "____________ Lesen üben Lies den Text. ") +
                                   text.scrambled + QStringLiteral(" Seite 1 von 1")));
  EXPECT_EQ(Words(pages[1]), Words(QStringLiteral("Lösung Lesen üben ") + text.original +
                                   QStringLiteral(" Lösung, Seite 1 von 1")));

  const QStringList fonts = Poppler(QStringLiteral("pdffonts"), {pdf}).split(u'\n').mid(2);
  ASSERT_GE(fonts.size(), 1);
  for (const QString& font : fonts) {
    if (font.isEmpty()) continue;
    EXPECT_TRUE(font.contains(QStringLiteral("Serif"))) << font.toStdString();
    // The columns after the type and the encoding: emb sub uni.
    EXPECT_TRUE(font.contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +yes "))))
        << font.toStdString();
  }
}

// The words of a PDF as pdftotext -bbox places them: the page, the top of
// each word's box and its text.
struct PlacedWord {
  int page;
  double top;
  QString text;
};

QList<PlacedWord> PlacedWords(const QString& pdf) {
  const QString boxes = Poppler(QStringLiteral("pdftotext"), {"-bbox", pdf, QStringLiteral("-")});
  static const QRegularExpression item(
      QStringLiteral("<page |<word [^>]*yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  QList<PlacedWord> words;
  int page = -1;
  for (const QRegularExpressionMatch& match : item.globalMatch(boxes)) {
    if (match.captured(1).isEmpty()) {
      ++page;
    } else {
      words.push_back({page, match.captured(1).toDouble(), match.captured(2)});
    }
  }
  return words;
}

// Paragraphs split between pages keep at least two lines on each side; one
// too short for that moves whole to the next page, and every word is whole
// and in its place.
TEST_F(WorksheetTest, ParagraphsSplitWithTwoLinesOnEachSide) {
  QStringList paragraphs;
  for (int number = 0; number < 40; ++number) {
    paragraphs << Paragraph(number, number % 5 == 2 ? 300 : 3 + number % 7 * 4);
  }
  const WorksheetText text = Texts(paragraphs.join(u'\n'), QString());
  struct Case {
    int size_pt;
    LineSpacing spacing;
    Exercise exercise;
  };
  for (const Case& c :
       {Case{10, LineSpacing::kSingle, Exercise::kReadingText},
        Case{14, LineSpacing::kOneAndAHalf, Exercise::kCopying},
        Case{22, LineSpacing::kDouble, Exercise::kReadingText},
        Case{kMaxSheetTextSizePt, LineSpacing::kTwoAndAHalf, Exercise::kReadingText}}) {
    SCOPED_TRACE(c.size_pt);
    WorksheetSettings settings = TextOnly();
    settings.text_size_pt = c.size_pt;
    settings.line_spacing = c.spacing;
    settings.exercise = c.exercise;
    const QString pdf = Path(QStringLiteral("lang.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);

    const QStringList pages = Pages(pdf);
    ASSERT_GT(pages.size(), 4);
    for (int i = 0; i < pages.size(); ++i) {
      EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages.size())))
          << pages[i].toStdString();
    }
    EXPECT_EQ(FirstDifference(BodyWords(pages), Words(text.scrambled)), "");

    // The lines of each paragraph on each page.
    static const QRegularExpression tag(QStringLiteral("(\\d+)-\\d+$"));
    QMap<int, QMap<int, QSet<double>>> lines;  // paragraph -> page -> tops
    for (const PlacedWord& word : PlacedWords(pdf)) {
      const QRegularExpressionMatch match = tag.match(word.text);
      if (match.hasMatch()) lines[match.captured(1).toInt()][word.page].insert(word.top);
    }
    ASSERT_EQ(lines.size(), paragraphs.size());
    for (auto paragraph = lines.begin(); paragraph != lines.end(); ++paragraph) {
      if (paragraph->size() == 1) continue;
      for (auto page = paragraph->begin(); page != paragraph->end(); ++page) {
        EXPECT_GE(page->size(), 2)
            << "paragraph " << paragraph.key() << " on page " << page.key() + 1;
      }
    }
  }
}

// A short line before a paragraph, a heading, stands on the page of the
// paragraph's first lines.
TEST_F(WorksheetTest, AHeadingStaysWithItsText) {
  WorksheetSettings settings = TextOnly();
  settings.text_size_pt = 20;
  for (int filler = 10; filler <= 60; filler += 2) {
    SCOPED_TRACE(filler);
    const WorksheetText text =
        Texts(Paragraph(0, filler) + QStringLiteral("\nÜberschrift hier\n") + Paragraph(1, 30),
              QString());
    const QString pdf = Path(QStringLiteral("kopf.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);
    for (const QString& page : Pages(pdf)) {
      if (page.contains(QStringLiteral("hier"))) {
        EXPECT_TRUE(page.contains(QStringLiteral("Häuschen1-1"))) << page.toStdString();
      }
    }
  }
}

// A text to be timed is not split between pages where a page holds it: the
// second starts a new page rather than go on on the next.
TEST_F(WorksheetTest, ATimedTextStandsOnOnePage) {
  WorksheetSettings settings = TextOnly();
  settings.exercise = Exercise::kReadingSpeed;
  for (int words = 6; words <= 30; words += 2) {
    SCOPED_TRACE(words);
    // Three paragraphs, each too short to be split.
    QStringList first;
    QStringList second;
    for (int number = 0; number < 3; ++number) {
      first << Paragraph(number, words);
      second << Paragraph(10 + number, words);
    }
    const QString pdf = Path(QStringLiteral("tempo.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, Texts(second.join(u'\n'), first.join(u'\n'))),
              std::nullopt);
    const QStringList pages = Pages(pdf);
    const auto page = std::find_if(pages.begin(), pages.end(), [](const QString& text) {
      return text.contains(QStringLiteral("Text 2: vertauscht"));
    });
    ASSERT_NE(page, pages.end());
    EXPECT_TRUE(page->contains(Words(second.first()).first()) &&
                page->contains(Words(second.last()).last()) &&
                page->count(QStringLiteral("Wörter pro Minute")) == (page == pages.begin() ? 2 : 1))
        << page->toStdString();
  }
}

// The solution marks the words that were scrambled, from their first letter
// to their last: bold ones in a bold face, underlined ones in the text's
// own face.
TEST_F(WorksheetTest, TheSolutionMarksTheScrambledWords) {
  const WorksheetText text = Texts(QStringLiteral("Das Gherin lseit adners als man dnket."),
                                   QStringLiteral("Das Gehirn liest anders als man denkt."));
  for (const Solution marks : {Solution::kBold, Solution::kUnderlined}) {
    WorksheetSettings settings = TextOnly();
    settings.solution = marks;
    const QString pdf = Path(QStringLiteral("loesung.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);
    const QString xml =
        Poppler(QStringLiteral("pdftohtml"),
                {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                 QStringLiteral("-f"), QStringLiteral("2"), pdf});
    static const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
    QStringList bold_words;
    for (const QRegularExpressionMatch& match : bold.globalMatch(xml)) {
      bold_words += Words(match.captured(1));
    }
    // The heading "Lösung" is bold in both.
    EXPECT_EQ(bold_words, marks == Solution::kBold
                              ? Words(QStringLiteral("Lösung Gehirn liest anders denkt"))
                              : Words(QStringLiteral("Lösung")))
        << xml.toStdString();
  }
}

// The top of the first word on each page, in points, as pdftotext reads it.
QList<double> FirstWordTops(const QString& pdf) {
  const QString boxes = Poppler(QStringLiteral("pdftotext"), {"-bbox", pdf, QStringLiteral("-")});
  static const QRegularExpression page(QStringLiteral("<page |<word [^>]*yMin=\"([0-9.]+)\""));
  QList<double> tops;
  bool wanted = false;
  for (const QRegularExpressionMatch& match : page.globalMatch(boxes)) {
    if (match.captured(1).isEmpty()) {
      wanted = true;
    } else if (wanted) {
      tops << match.captured(1).toDouble();
      wanted = false;
    }
  }
  return tops;
}

// A blank line between paragraphs that falls where a page begins is left
// out: every page's first line stands at the top of its text, and blank
// lines at the end make no page of their own, drawn or counted.
TEST_F(WorksheetTest, NoPageBeginsWithABlankLine) {
  QStringList paragraphs;
  for (int number = 0; number < 60; ++number) paragraphs << Paragraph(number, 9 + number % 4);
  const WorksheetText text =
      Texts(paragraphs.join(QStringLiteral("\n\n")) + QString(300, u'\n'), QString());
  for (const int size_pt : {10, 14, 20, 28}) {
    SCOPED_TRACE(size_pt);
    WorksheetSettings settings = TextOnly();
    settings.text_size_pt = size_pt;
    const QString pdf = Path(QStringLiteral("absaetze.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);
    const QList<double> tops = FirstWordTops(pdf);
    ASSERT_GT(tops.size(), 2);
    for (int i = 1; i < tops.size(); ++i) EXPECT_NEAR(tops[i], tops[0], 0.5) << "page " << i + 1;
    const QStringList pages = Pages(pdf);
    EXPECT_EQ(FirstDifference(BodyWords(pages), Words(text.scrambled)), "");
    for (int i = 0; i < pages.size(); ++i) {
      EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages.size())))
          << pages[i].toStdString();
    }
  }
}

// A paragraph of about a page's length starts below the title and goes on
// on the next page, rather than leaving the title alone on the first.
TEST_F(WorksheetTest, APageLongParagraphStartsBelowTheTitle) {
  WorksheetSettings settings = TextOnly();
  settings.title = QStringLiteral("Titel");
  settings.text_size_pt = 28;
  settings.line_spacing = LineSpacing::kDouble;
  // About 20 of these words fill a page at this size: every length from
  // half a page to two pages.
  for (int words = 10; words <= 40; ++words) {
    SCOPED_TRACE(words);
    const WorksheetText text = Texts(Paragraph(0, words), QString());
    const QString pdf = Path(QStringLiteral("absatz.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);
    const QStringList pages = Pages(pdf);
    EXPECT_TRUE(pages.first().contains(Words(text.scrambled).first()))
        << pages.first().toStdString();
  }
}

// One level and one variant print the output as it is; more convert the
// original anew with the window's settings, from a seed of the clock.
TEST(WorksheetContentTest, LevelsAndVariantsConvertWithTheWindowsSettings) {
  WorksheetText text = Texts(QStringLiteral("von Hnad gbescirheen"),
                             QStringLiteral("von Hand geschrieben, Apfelbaum"));
  text.options.min_length = 10;
  text.options.kept_words = KeptWords({U"geschrieben"});
  WorksheetSettings settings;
  settings.solution = Solution::kLeftOut;
  const Sheet shown = WorksheetContent(settings, text);
  ASSERT_EQ(shown.sections.size(), 1u);
  EXPECT_EQ(shown.sections[0].parts[0].paragraphs[0].words[1].text, "Hnad");

  settings.levels = 2;
  settings.variants = 3;
  const Sheet sheet = WorksheetContent(settings, text);
  ASSERT_EQ(sheet.sections.size(), 6u);
  EXPECT_EQ(sheet.sections[5].heading, "Variante 3, Stufe 2 von 2");
  ASSERT_TRUE(sheet.sections[0].seed && sheet.sections[2].seed);
  EXPECT_EQ(*sheet.sections[2].seed, VariantSeed(*sheet.sections[0].seed, 2));
  // Too short for the minimum length, or kept: every word stays.
  for (const SheetSection& section : sheet.sections) {
    std::string words;
    for (const SheetWord& word : section.parts[0].paragraphs[0].words) words += word.text + ' ';
    EXPECT_EQ(words, "von Hand geschrieben, Apfelbaum ") << section.heading;
  }
}

TEST_F(WorksheetTest, WithoutSolutionThereIsNoSolutionPage) {
  const QString pdf = Path(QStringLiteral("ohne.pdf"));
  ASSERT_EQ(
      WriteWorksheetPdf(pdf, TextOnly(), Texts(QStringLiteral("Gmäeß"), QStringLiteral("Gemäß"))),
      std::nullopt);
  EXPECT_EQ(Words(PdfText(pdf)), Words(QStringLiteral("Gmäeß Seite 1 von 1")));
}

TEST_F(WorksheetTest, PrinterKeepsItsPaper) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path(QStringLiteral("drucker.pdf")));
  printer.setPageSize(QPageSize(QPageSize::Letter));
  ASSERT_EQ(PaintWorksheet(printer, {}, Texts(QStringLiteral("Gmäeß"), QStringLiteral("Gemäß"))),
            std::nullopt);
  EXPECT_EQ(PdfInfo(printer.outputFileName(), QStringLiteral("Page size")),
            QStringLiteral("612 x 792 pts (letter)"));
}

TEST_F(WorksheetTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
  const QByteArray old_bytes = "das alte Blatt\n";
  const WorksheetText text = Texts(Paragraph(0, 200), Paragraph(1, 200));
  // A file size limit makes every write beyond it fail, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct Case {
    const char* name;
    QString path;
    rlim_t size_limit;
    std::string reason;
  };
  for (const Case& c : {
           Case{"missing folder", Path(QStringLiteral("fehlt/blatt.pdf")), RLIM_INFINITY,
                "Ordner nicht gefunden; nichts gespeichert"},
           Case{"full disk", Path(QStringLiteral("voll.pdf")), 4096,
                "Datei zu groß; nichts gespeichert"},
       }) {
    SCOPED_TRACE(c.name);
    const bool existed = c.size_limit != RLIM_INFINITY;
    if (existed) {
      QFile old(c.path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write(old_bytes);
    }
    rlimit limit = saved;
    limit.rlim_cur = c.size_limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const std::optional<QString> message = WriteWorksheetPdf(c.path, {}, text);
    setrlimit(RLIMIT_FSIZE, &saved);

    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->toStdString(), QuotedName(c.path.toStdString()) + ": " + c.reason);
    QFile file(c.path);
    EXPECT_EQ(file.exists(), existed);
    if (existed && file.open(QIODevice::ReadOnly)) {
      EXPECT_EQ(file.readAll(), old_bytes);
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), existed ? 1 : 0)
        << "a temporary file is left";
  }
}

TEST(WorksheetDialogTest, ProposesTitleAndTaskAndKeepsTheChoices) {
  struct Case {
    const char* opened_file;
    const char* title;
  };
  for (const Case& c : {Case{"", ""}, Case{"/home/lehrer/Brief.txt", "Brief"},
                        Case{"/home/lehrer/Märchen.2024.txt", "Märchen.2024"},
                        Case{"/home/lehrer/Notizen", "Notizen"}}) {
    WorksheetDialog dialog(QString::fromUtf8(c.opened_file));
    WorksheetSettings settings = dialog.settings();
    EXPECT_EQ(settings.title, QString::fromUtf8(c.title)) << c.opened_file;
    EXPECT_EQ(settings.task, QStringLiteral("Lies den Text."));
    settings.title.clear();
    settings.task.reset();
    EXPECT_EQ(settings, WorksheetSettings()) << c.opened_file;
  }
  {
    WorksheetDialog dialog(QString{});
    const auto exercise = dialog.findChild<QComboBox*>(QStringLiteral("exercise"));
    exercise->setCurrentIndex(exercise->findData(static_cast<int>(Exercise::kCopying)));
    EXPECT_EQ(dialog.settings().task, QStringLiteral("Schreibe die Wörter richtig ab."));
    dialog.findChild<QLineEdit*>(QStringLiteral("task"))->setText(QStringLiteral("Lies vor."));
    exercise->setCurrentIndex(exercise->findData(static_cast<int>(Exercise::kReadingSpeed)));
    EXPECT_EQ(dialog.settings().task, QStringLiteral("Lies vor.")) << "a task written is kept";
    dialog.findChild<QSpinBox*>(QStringLiteral("textSize"))->setValue(40);
    dialog.findChild<QComboBox*>(QStringLiteral("lineSpacing"))
        ->setCurrentText(QStringLiteral("2,5"));
    dialog.findChild<QCheckBox*>(QStringLiteral("nameLine"))->setChecked(false);
    dialog.findChild<QCheckBox*>(QStringLiteral("wideSpacing"))->setChecked(true);
    const auto font = dialog.findChild<QComboBox*>(QStringLiteral("font"));
    font->setCurrentIndex(font->findData(static_cast<int>(SheetFont::kLiteracy)));
    dialog.findChild<QSpinBox*>(QStringLiteral("levels"))->setValue(4);
    dialog.findChild<QSpinBox*>(QStringLiteral("variants"))->setValue(41);
    const auto solution = dialog.findChild<QComboBox*>(QStringLiteral("solution"));
    solution->setCurrentIndex(solution->findData(static_cast<int>(Solution::kBold)));
    dialog.accept();
  }
  // Kept for the next time, all but the title and the task.
  WorksheetSettings want;
  want.exercise = Exercise::kReadingSpeed;
  want.text_size_pt = kMaxSheetTextSizePt;
  want.line_spacing = LineSpacing::kTwoAndAHalf;
  want.name_line = NameLine::kLeftOut;
  want.letter_spacing = LetterSpacing::kWide;
  want.font = SheetFont::kLiteracy;
  want.levels = 4;
  want.variants = kMaxVariants;
  want.solution = Solution::kBold;
  WorksheetSettings kept = WorksheetDialog(QString{}).settings();
  EXPECT_EQ(kept.task, QString::fromUtf8(ProposedTask(Exercise::kReadingSpeed).data()));
  kept.task.reset();
  EXPECT_EQ(kept, want);
}

// Where a font the dialog offers is missing, its list says so, and choosing
// it names the package that brings it and keeps the dialog from being
// accepted until another is chosen.
TEST(WorksheetDialogTest, AMissingFontIsNamed) {
  if (SheetFontInstalled(SheetFont::kLiteracy)) {
    GTEST_SKIP() << "Andika is installed; run with a font configuration without it";
  }
  WorksheetDialog dialog(QString{});
  const auto font = dialog.findChild<QComboBox*>(QStringLiteral("font"));
  const auto missing = dialog.findChild<QLabel*>(QStringLiteral("fontMissing"));
  const auto ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_EQ(font->itemText(font->findData(static_cast<int>(SheetFont::kSans))),
            QStringLiteral("Liberation Sans"));
  EXPECT_EQ(font->itemText(font->findData(static_cast<int>(SheetFont::kLiteracy))),
            QStringLiteral("Andika (nicht installiert)"));
  font->setCurrentIndex(font->findData(static_cast<int>(SheetFont::kLiteracy)));
  EXPECT_TRUE(missing->isVisibleTo(&dialog));
  EXPECT_EQ(missing->text(), QStringLiteral("Die Schrift Andika ist nicht installiert (Paket "
                                            "fonts-sil-andika). Bitte eine der anderen wählen."));
  EXPECT_FALSE(ok->isEnabled());
  font->setCurrentIndex(font->findData(static_cast<int>(SheetFont::kSans)));
  EXPECT_FALSE(missing->isVisibleTo(&dialog));
  EXPECT_TRUE(ok->isEnabled());
}

}  // namespace
}  // namespace zarnovel

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // The dialog keeps its choices in a settings file of the test's own.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
