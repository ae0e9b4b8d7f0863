// Makes worksheets as PDF files and reads them back with poppler's tools
// (pdftotext, pdfinfo, pdffonts), as a reader of the file would see them.

#include "ui/worksheet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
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

class WorksheetTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

TEST_F(WorksheetTest, PdfIsAnA4SheetOfTextWithItsSolution) {
  const WorksheetText text{QStringLiteral("Das Gherin lseit adners.\n\nGmäeß eneir Sduite"),
                           QStringLiteral("Das Gehirn liest anders.\n\nGemäß einer Studie")};
  WorksheetSettings settings;
  settings.title = QStringLiteral("Lesen üben");
  const QString pdf = Path(QStringLiteral("blatt.pdf"));
  ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);

  EXPECT_TRUE(PdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
  EXPECT_EQ(PdfInfo(pdf, QStringLiteral("Title")), settings.title);
  const QStringList pages = Pages(pdf);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(Words(pages[0]),
            Words(settings.title + u' ' + text.scrambled + QStringLiteral(" Seite 1 von 2")));
  EXPECT_EQ(Words(pages[1]),
            Words(QStringLiteral("Lösung ") + text.original + QStringLiteral(" Seite 2 von 2")));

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

TEST_F(WorksheetTest, LongTextBreaksBetweenLinesAndKeepsShortParagraphsWhole) {
  // Short paragraphs between long ones that are several pages each.
  QStringList paragraphs;
  for (int number = 0; number < 12; ++number) {
    paragraphs << Paragraph(number, number % 3 == 2 ? 700 : 12);
  }
  const WorksheetText text{paragraphs.join(u'\n'), QString()};
  struct Case {
    int size_pt;
    LineSpacing spacing;
  };
  for (const Case& c : {Case{10, LineSpacing::kSingle}, Case{14, LineSpacing::kOneAndAHalf},
                        Case{28, LineSpacing::kDouble}}) {
    SCOPED_TRACE(c.size_pt);
    WorksheetSettings settings;
    settings.text_size_pt = c.size_pt;
    settings.line_spacing = c.spacing;
    settings.solution = Solution::kLeftOut;
    const QString pdf = Path(QStringLiteral("lang.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);

    const QStringList pages = Pages(pdf);
    ASSERT_GT(pages.size(), 4);
    for (int i = 0; i < pages.size(); ++i) {
      EXPECT_TRUE(pages[i].contains(QStringLiteral("Seite %1 von %2").arg(i + 1).arg(pages.size())))
          << pages[i].toStdString();
    }
    // Every word whole and in its place: none is cut at a line's or a page's end.
    EXPECT_EQ(FirstDifference(BodyWords(pages), Words(text.scrambled)), "");
    for (int number = 0; number < paragraphs.size(); number += 3) {
      const QString first = Words(paragraphs[number]).first();
      const QString last = Words(paragraphs[number]).last();
      EXPECT_TRUE(std::any_of(
          pages.begin(), pages.end(),
          [&](const QString& page) { return page.contains(first) && page.contains(last); }))
          << "paragraph " << number << " is split";
    }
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
  const WorksheetText text{paragraphs.join(QStringLiteral("\n\n")) + QString(300, u'\n'),
                           QString()};
  for (const int size_pt : {10, 14, 20, 28}) {
    SCOPED_TRACE(size_pt);
    WorksheetSettings settings;
    settings.text_size_pt = size_pt;
    settings.solution = Solution::kLeftOut;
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
  WorksheetSettings settings;
  settings.title = QStringLiteral("Titel");
  settings.text_size_pt = kMaxWorksheetTextSizePt;
  settings.line_spacing = LineSpacing::kDouble;
  settings.solution = Solution::kLeftOut;
  // About 20 of these words fill a page at this size: every length from
  // half a page to two pages.
  for (int words = 10; words <= 40; ++words) {
    SCOPED_TRACE(words);
    const WorksheetText text{Paragraph(0, words), QString()};
    const QString pdf = Path(QStringLiteral("absatz.pdf"));
    ASSERT_EQ(WriteWorksheetPdf(pdf, settings, text), std::nullopt);
    const QStringList pages = Pages(pdf);
    EXPECT_TRUE(pages.first().contains(Words(text.scrambled).first()))
        << pages.first().toStdString();
  }
}

TEST_F(WorksheetTest, WithoutSolutionThereIsNoSolutionPage) {
  WorksheetSettings settings;
  settings.solution = Solution::kLeftOut;
  const QString pdf = Path(QStringLiteral("ohne.pdf"));
  ASSERT_EQ(WriteWorksheetPdf(pdf, settings, {QStringLiteral("Gmäeß"), QStringLiteral("Gemäß")}),
            std::nullopt);
  EXPECT_EQ(Words(PdfText(pdf)), Words(QStringLiteral("Gmäeß Seite 1 von 1")));
}

TEST_F(WorksheetTest, PrinterKeepsItsPaper) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Path(QStringLiteral("drucker.pdf")));
  printer.setPageSize(QPageSize(QPageSize::Letter));
  ASSERT_EQ(PaintWorksheet(printer, {}, {QStringLiteral("Gmäeß"), QStringLiteral("Gemäß")}),
            std::nullopt);
  EXPECT_EQ(PdfInfo(printer.outputFileName(), QStringLiteral("Page size")),
            QStringLiteral("612 x 792 pts (letter)"));
}

TEST_F(WorksheetTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
  const QByteArray old_bytes = "das alte Blatt\n";
  const WorksheetText text{Paragraph(0, 200), Paragraph(1, 200)};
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

TEST(WorksheetDialogTest, ProposesTheFileNameAsTitleAndReturnsTheChoices) {
  struct Case {
    const char* opened_file;
    const char* title;
  };
  for (const Case& c : {Case{"", ""}, Case{"/home/lehrer/Brief.txt", "Brief"},
                        Case{"/home/lehrer/Märchen.2024.txt", "Märchen.2024"},
                        Case{"/home/lehrer/Notizen", "Notizen"}}) {
    WorksheetDialog dialog(QString::fromUtf8(c.opened_file));
    const WorksheetSettings settings = dialog.settings();
    EXPECT_EQ(settings.title, QString::fromUtf8(c.title)) << c.opened_file;
    EXPECT_EQ(settings.text_size_pt, 14);
    EXPECT_EQ(settings.line_spacing, LineSpacing::kOneAndAHalf);
    EXPECT_EQ(settings.solution, Solution::kAppended);
  }
  WorksheetDialog dialog(QString{});
  dialog.findChild<QSpinBox*>(QStringLiteral("textSize"))->setValue(40);
  dialog.findChild<QComboBox*>(QStringLiteral("lineSpacing"))->setCurrentText(QStringLiteral("2"));
  dialog.findChild<QCheckBox*>(QStringLiteral("withSolution"))->setChecked(false);
  const WorksheetSettings settings = dialog.settings();
  EXPECT_EQ(settings.text_size_pt, kMaxWorksheetTextSizePt);
  EXPECT_EQ(settings.line_spacing, LineSpacing::kDouble);
  EXPECT_EQ(settings.solution, Solution::kLeftOut);
}

}  // namespace
}  // namespace zarnovel

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
