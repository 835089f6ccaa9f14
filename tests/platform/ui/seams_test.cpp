#include "platform/ui/scripted.h"
#include "platform/ui/twips.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace ui;

// ---- message boxes -------------------------------------------------------------------------

TEST(MessageBox, StyleFlagsSplitIntoButtonsIconAndDefault)
{
    struct Case {
        int style;
        Buttons buttons;
        Icon icon;
        int defaultButton;
    };
    const Case cases[] = {
        {OKOnly, Buttons::OKOnly, Icon::None, 0},
        {OKCancel | Critical, Buttons::OKCancel, Icon::Critical, 0},
        {AbortRetryIgnore | Exclamation | DefaultButton3, Buttons::AbortRetryIgnore, Icon::Exclamation, 2},
        {YesNoCancel | Question | DefaultButton2, Buttons::YesNoCancel, Icon::Question, 1},
        {YesNo | Information, Buttons::YesNo, Icon::Information, 0},
        {RetryCancel | Critical | DefaultButton2, Buttons::RetryCancel, Icon::Critical, 1},
        // a default beyond the last button falls back to the first
        {OKOnly | DefaultButton3, Buttons::OKOnly, Icon::None, 0},
    };
    for (const Case& c : cases) {
        const MessageBoxRequest r = messageBoxRequest(QStringLiteral("x"), c.style, QStringLiteral("T"));
        EXPECT_EQ(r.buttons, c.buttons) << c.style;
        EXPECT_EQ(r.icon, c.icon) << c.style;
        EXPECT_EQ(r.defaultButton, c.defaultButton) << c.style;
    }
    EXPECT_EQ(answersOf(Buttons::AbortRetryIgnore), (QList<Answer>{Answer::Abort, Answer::Retry, Answer::Ignore}));
    EXPECT_EQ(answersOf(Buttons::YesNoCancel), (QList<Answer>{Answer::Yes, Answer::No, Answer::Cancel}));
}

TEST(MessageBox, ScriptedRecordsEveryBoxAndAnswersFromTheQueue)
{
    ScriptedDesktop d;
    d.boxes.answer(Answer::No);
    EXPECT_EQ(msgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), YesNo | Question,
                     QStringLiteral("Vreification")),
              Answer::No);
    // Queue empty: the first button.
    EXPECT_EQ(msgBox(QStringLiteral("Retry?"), RetryCancel | Exclamation), Answer::Retry);
    EXPECT_EQ(msgBox(QStringLiteral("Data successfully saved!"), Information, QStringLiteral("Notification")),
              Answer::OK);

    ASSERT_EQ(d.boxes.shown.size(), 3u);
    EXPECT_EQ(d.boxes.shown[0].title, QStringLiteral("Vreification"));
    EXPECT_EQ(d.boxes.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(d.boxes.shown[0].icon, Icon::Question);
    // A box without a title of its own shows the program's name.
    EXPECT_EQ(d.boxes.shown[1].title, QStringLiteral("TALMERON"));
    EXPECT_EQ(d.boxes.texts(),
              (QStringList{"Are you sure you want to exit w/o saving?", "Retry?", "Data successfully saved!"}));
    EXPECT_TRUE(d.mistakes().isEmpty());
}

TEST(MessageBox, AQueuedAnswerTheBoxDoesNotOfferIsAMistake)
{
    ScriptedDesktop d;
    d.boxes.answer(Answer::Yes);
    EXPECT_EQ(msgBox(QStringLiteral("Document does not exist."), Information, QStringLiteral("Notification")),
              Answer::OK);
    ASSERT_EQ(d.mistakes().size(), 1);
    EXPECT_TRUE(d.mistakes().first().contains(QStringLiteral("Document does not exist.")));
}

TEST(MessageBox, RealBoxShowsTitleTextIconAndReturnsTheClickedButton)
{
    QtMessageBoxes real;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultCaption;
    QTimer::singleShot(0, [&] {
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(mb, nullptr);
        title = mb->windowTitle();
        text = mb->text();
        icon = mb->icon();
        defaultCaption = mb->defaultButton() ? mb->defaultButton()->text() : QString();
        mb->button(QMessageBox::No)->click();
    });
    const Answer a = real.show(messageBoxRequest(QStringLiteral("Proceed?"), YesNo | Question | DefaultButton2, {}));
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(title, QStringLiteral("TALMERON"));
    EXPECT_EQ(text, QStringLiteral("Proceed?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(defaultCaption.remove(QLatin1Char('&')), QStringLiteral("No"));
}

// ---- windows -------------------------------------------------------------------------------

TEST(Windows, ScriptedModalRunsTheScriptWhileOpenThenClosesIt)
{
    ScriptedDesktop d;
    QLabel w(QStringLiteral("hello"));
    w.setObjectName(QStringLiteral("frmHello"));
    w.setWindowTitle(QStringLiteral("Hello"));
    bool visibleDuringScript = false;
    bool modalDuringScript = false;
    d.windows.whileModal([&](QWidget& shown) {
        visibleDuringScript = shown.isVisible();
        modalDuringScript = shown.isModal();
    });
    showModal(w);
    EXPECT_TRUE(visibleDuringScript);
    EXPECT_TRUE(modalDuringScript);
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(d.windows.shown.size(), 1u);
    EXPECT_EQ(d.windows.shown[0].name, QStringLiteral("frmHello"));
    EXPECT_EQ(d.windows.shown[0].caption, QStringLiteral("Hello"));
    EXPECT_TRUE(d.windows.shown[0].modal);
    EXPECT_EQ(d.windows.pendingScripts(), 0);
}

TEST(Windows, NamedScriptsWaitForTheirWindowAndNestedModalsTakeTheirOwn)
{
    ScriptedDesktop d;
    QLabel outer, inner;
    outer.setObjectName(QStringLiteral("frmOuter"));
    inner.setObjectName(QStringLiteral("frmInner"));
    QStringList order;
    d.windows.whileModal(QStringLiteral("frmInner"), [&](QWidget&) { order << "inner"; });
    d.windows.whileModal(QStringLiteral("frmOuter"), [&](QWidget&) {
        order << "outer";
        showModal(inner);
        order << "outer again";
    });
    showModal(outer);
    EXPECT_EQ(order, (QStringList{"outer", "inner", "outer again"}));
    EXPECT_EQ(d.windows.names(), (QStringList{"frmOuter", "frmInner"}));
    // A window without a script is simply closed.
    showModal(outer);
    EXPECT_EQ(d.windows.shown.size(), 3u);
    EXPECT_FALSE(outer.isVisible());
}

// A window whose load ends it at once (as a window does that finds nothing to show).
class ClosesAtOnce : public QLabel {
public:
    ClosesAtOnce() { setObjectName(QStringLiteral("frmClosesItself")); }

protected:
    void showEvent(QShowEvent* e) override
    {
        QLabel::showEvent(e);
        hide();
    }
};

// A test that queues what the program never asks for has not tested what it says: the desktop
// fails it when it goes, naming what was left.
TEST(Windows, AScriptOrAnswerNeverUsedFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.windows.whileModal(QStringLiteral("frmNeverShown"), [](QWidget&) {});
        },
        "the script for \"frmNeverShown\", which never opened");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            ClosesAtOnce w;
            d.windows.whileModal(QStringLiteral("frmClosesItself"), [](QWidget&) {});
            showModal(w);
        },
        "(the window closed before it could run)");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.boxes.answer(Answer::No);
        },
        "the answer No for a message box that never came");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDesktop d;
            d.files.answer(QStringLiteral("/tmp/out.xls"));
        },
        "the file \"/tmp/out.xls\" for a file dialog that never came");
    // Used up, nothing is said.
    ScriptedDesktop d;
    d.boxes.answer(Answer::Yes);
    d.windows.whileModal([](QWidget&) {});
    QLabel w;
    showModal(w);
    msgBox(QStringLiteral("Save?"), YesNo);
    EXPECT_TRUE(d.unused().isEmpty());
}

TEST(Windows, ModelessShowReturnsWithTheWindowOpen)
{
    ScriptedDesktop d;
    QLabel w;
    w.setObjectName(QStringLiteral("frmList"));
    showModeless(w);
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(d.windows.shown.size(), 1u);
    EXPECT_FALSE(d.windows.shown[0].modal);
}

TEST(Windows, RealModalShowBlocksUntilTheWindowCloses)
{
    QtWindowShower real;
    QLabel w;
    bool wasOpen = false;
    QTimer::singleShot(0, [&] {
        wasOpen = w.isVisible() && w.isModal();
        w.close();
    });
    real.showModal(w);
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.isModal()); // modality is put back
}

TEST(Windows, RealModalShowAlsoEndsWhenTheWindowIsDestroyed)
{
    QtWindowShower real;
    auto* w = new QLabel;
    QPointer<QLabel> watch(w);
    QTimer::singleShot(0, [&] { delete w; });
    real.showModal(*w); // returns without touching the deleted window
    EXPECT_TRUE(watch.isNull());
}

// ---- file dialogs --------------------------------------------------------------------------

TEST(FileDialogs, ClassicFiltersBecomeQtNameFilters)
{
    struct Case {
        QString classic;
        QStringList qt;
    };
    const Case cases[] = {
        {"Microsof Excel (*.xls)|*.xls", {"Microsof Excel (*.xls)"}},
        {"Rich Text Format (*.rtf)|*.rtf", {"Rich Text Format (*.rtf)"}},
        {"Text Files|*.txt|All Files|*.*", {"Text Files (*.txt)", "All Files (*.*)"}},
        {"Excel (*.xls;*.xlsx)|*.xls;*.xlsx", {"Excel (*.xls *.xlsx)"}},
        {"Data (*.dat)|*.txt", {"Data (*.txt)"}}, // the pattern decides, as it did
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtNameFilters(c.classic), c.qt) << c.classic.toStdString();
}

TEST(FileDialogs, ScriptedRecordsRequestsAndCancelsWhenNothingIsQueued)
{
    ScriptedDesktop d;
    d.files.answer(QStringLiteral("/home/user/report.xls"));
    EXPECT_EQ(saveFileDialog(QStringLiteral("Export"), QStringLiteral("Microsof Excel (*.xls)|*.xls"),
                             QStringLiteral("report.xls"), QStringLiteral("/home/user")),
              QStringLiteral("/home/user/report.xls"));
    EXPECT_EQ(openFileDialog(QStringLiteral("Open"), QStringLiteral("Text|*.txt")), QString());
    ASSERT_EQ(d.files.requests.size(), 2u);
    EXPECT_EQ(d.files.requests[0].kind, FileDialogRequest::Save);
    EXPECT_EQ(d.files.requests[0].filter, QStringLiteral("Microsof Excel (*.xls)|*.xls"));
    EXPECT_EQ(d.files.requests[0].defaultName, QStringLiteral("report.xls"));
    EXPECT_EQ(d.files.requests[0].folder, QStringLiteral("/home/user"));
    EXPECT_EQ(d.files.requests[1].kind, FileDialogRequest::Open);
    EXPECT_EQ(d.files.requests[1].title, QStringLiteral("Open"));
}

TEST(FileDialogs, ASavedNameGetsTheChosenFiltersEnding)
{
    struct Case {
        const char* typed;
        const char* filter;
        int chosen;
        const char* saved;
    };
    const Case cases[] = {
        {"/docs/report", "Microsof Excel (*.xls)|*.xlsx;*.xls", 0, "/docs/report.xlsx"},
        {"/docs/report.xls", "Microsof Excel (*.xls)|*.xlsx;*.xls", 0, "/docs/report.xls"},
        {"/docs/report.XLSX", "Microsof Excel (*.xls)|*.xlsx;*.xls", 0, "/docs/report.XLSX"},
        {"/docs/report", "Rich Text Format (*.rtf)|*.rtf", 0, "/docs/report.rtf"},
        {"/docs/smith.j", "Rich Text Format (*.rtf)|*.rtf", 0, "/docs/smith.j.rtf"},
        {"/docs/report", "Text (*.txt)|*.txt|PDF (*.pdf)|*.pdf", 1, "/docs/report.pdf"},
        {"/docs/report", "All files (*.*)|*.*", 0, "/docs/report"},
    };
    for (const Case& c : cases) {
        ScriptedDesktop d;
        d.files.answer(QString::fromUtf8(c.typed), c.chosen);
        EXPECT_EQ(saveFileDialog(QStringLiteral("Save As"), QString::fromUtf8(c.filter)), QString::fromUtf8(c.saved)) << c.typed;
    }
}

TEST(FileDialogs, ASaveStartsWhereTheLastOfItsKindWentElseInTheDocuments)
{
    QTemporaryDir a, b;
    const QString excel = QStringLiteral("Excel (*.xlsx)|*.xlsx|Workbook (*.xlsm)|*.xlsm");
    const QString rtf = QStringLiteral("Rich Text (*.rtf)|*.rtf|Text (*.txt)|*.txt");
    ScriptedDesktop d;
    d.files.answer(a.filePath(QStringLiteral("one")));
    saveFileDialog(QStringLiteral("Save As"), excel);
    d.files.answer(b.filePath(QStringLiteral("two")));
    saveFileDialog(QStringLiteral("Save As"), excel);
    saveFileDialog(QStringLiteral("Save As"), rtf); // cancelled: remembers nothing
    saveFileDialog(QStringLiteral("Save As"), excel);
    ASSERT_EQ(d.files.requests.size(), 4u);
    EXPECT_EQ(d.files.requests[0].folder, documentsFolder());
    EXPECT_EQ(d.files.requests[1].folder, a.path());
    EXPECT_EQ(d.files.requests[2].folder, documentsFolder()) << "another kind of file";
    EXPECT_EQ(d.files.requests[3].folder, b.path());
    EXPECT_TRUE(QFileInfo(documentsFolder()).isDir());
}

// ---- printer -------------------------------------------------------------------------------

TEST(Printer, ScriptedPrinterCapturesEachDocumentAndItsPages)
{
    ScriptedDesktop d;
    {
        auto job = printer().begin(QStringLiteral("Statement of Account"));
        QPainter& p = job->painter();
        const QRectF page = job->pageRect();
        EXPECT_GT(page.width(), 0);
        EXPECT_TRUE(job->paperRect().contains(page));
        p.fillRect(QRectF(page.topLeft(), QSizeF(20, 20)), Qt::black);
        job->newPage();
        job->painter().drawText(page, QStringLiteral("page two"));
        job->finish();
    }
    ASSERT_EQ(d.printer.documents.size(), 1u);
    const PrintedDocument& doc = d.printer.documents[0];
    EXPECT_EQ(doc.name, QStringLiteral("Statement of Account"));
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.finished);

    // Letter paper with quarter-inch margins, at the job's resolution.
    const QImage first = doc.pageImage(0);
    EXPECT_EQ(first.width(), qRound(8.5 * doc.resolution));
    const int margin = qRound(0.25 * doc.resolution);
    EXPECT_EQ(first.pixelColor(margin + 5, margin + 5), QColor(Qt::black));
    EXPECT_EQ(first.pixelColor(margin + 40, margin + 40), QColor(Qt::white));
}

TEST(Printer, AReportsOwnLayoutWinsAndAnAbandonedJobIsNotSent)
{
    ScriptedDesktop d;
    const QPageLayout landscape(QPageSize(QPageSize::Legal), QPageLayout::Landscape, QMarginsF());
    {
        auto job = printer().begin(QStringLiteral("Aging"), landscape);
        EXPECT_GT(job->paperRect().width(), job->paperRect().height());
    } // dropped without finish(), as when drawing failed half-way
    ASSERT_EQ(d.printer.documents.size(), 1u);
    EXPECT_FALSE(d.printer.documents[0].finished);
    EXPECT_EQ(d.printer.documents[0].layout.orientation(), QPageLayout::Landscape);
}

TEST(Printer, NoPrinterThrowsAndSetUpRecordsItsTitle)
{
    ScriptedDesktop d;
    d.printer.available = false;
    EXPECT_THROW(printer().begin(QStringLiteral("x")), std::runtime_error);
    EXPECT_TRUE(d.printer.documents.empty());

    d.printer.setupAnswers.push_back(false);
    EXPECT_FALSE(printer().setup(QStringLiteral("Page Setup")));
    EXPECT_TRUE(printer().setup(QStringLiteral("Page Setup")));
    EXPECT_EQ(d.printer.setupTitles, (QStringList{"Page Setup", "Page Setup"}));
}

// Without an installed printer the set-up says so instead of opening a dialog with an empty list.
TEST(Printer, RealSetUpSaysSoWhenNoPrinterIsInstalled)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer installed";
    ScriptedDesktop d;
    QtPrinter real;
    EXPECT_FALSE(real.setup(QStringLiteral("Page Setup")));
    ASSERT_EQ(d.boxes.shown.size(), 1u);
    EXPECT_TRUE(d.boxes.last().text.startsWith(QStringLiteral("No printer is installed on this computer.")));
    EXPECT_EQ(d.boxes.last().title, QStringLiteral("Page Setup"));
}

TEST(Printer, RealPrinterWritesEveryPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    QtPrinter real;
    real.qprinter().setOutputFormat(QPrinter::PdfFormat);
    real.qprinter().setOutputFileName(file);
    auto job = real.begin(QStringLiteral("Two pages"));
    EXPECT_GT(job->resolution(), 0);
    job->painter().drawText(job->pageRect(), QStringLiteral("one"));
    job->newPage();
    job->painter().drawText(job->pageRect(), QStringLiteral("two"));
    job->finish();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);
}

// ---- clock, pointer, events ----------------------------------------------------------------

TEST(Workstation, ClockIsSettableInTests)
{
    ScriptedDesktop d;
    d.clock.set(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));
    EXPECT_EQ(now(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)));
    d.clock.advance(45);
    EXPECT_EQ(now(), QDateTime(QDate(2024, 1, 1), QTime(0, 0, 15)));
}

TEST(Workstation, MousePointerChangesAreRecordedPerScreenAndWindow)
{
    ScriptedDesktop d;
    QWidget w;
    w.setObjectName(QStringLiteral("frmEntry"));
    setMousePointer(Pointer::Hourglass);
    setMousePointer(Pointer::Hourglass, &w);
    EXPECT_EQ(mousePointer(), Pointer::Hourglass);
    setMousePointer(Pointer::Default);
    EXPECT_EQ(mousePointer(), Pointer::Default);
    EXPECT_EQ(mousePointer(&w), Pointer::Hourglass);
    EXPECT_EQ(d.pointer.screenSequence(), (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
    ASSERT_EQ(d.pointer.changes.size(), 3u);
    EXPECT_EQ(d.pointer.changes[1].window, QStringLiteral("frmEntry"));
}

TEST(Workstation, BusyPointerPutsBackWhatItFoundEvenWhenAnErrorLeaves)
{
    ScriptedDesktop d;
    try {
        BusyPointer busy;
        EXPECT_EQ(mousePointer(), Pointer::Hourglass);
        throw std::runtime_error("save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(mousePointer(), Pointer::Default);

    // Nested: the inner one leaves the hourglass the outer one set.
    {
        BusyPointer outer;
        { BusyPointer inner; }
        EXPECT_EQ(mousePointer(), Pointer::Hourglass);
    }
    EXPECT_EQ(mousePointer(), Pointer::Default);
}

TEST(Workstation, RealPointerIsAStateNotAStack)
{
    QtMousePointer real;
    real.set(Pointer::Hourglass);
    real.set(Pointer::Hourglass);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    real.set(Pointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(real.current(), Pointer::Default);

    QWidget w;
    real.set(Pointer::Hourglass, &w);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(real.current(&w), Pointer::Hourglass);
    real.set(Pointer::Default, &w);
    EXPECT_EQ(real.current(&w), Pointer::Default);
}

TEST(Workstation, DoEventsIsCountedAndTheScriptedDesktopPutsTheRealOneBack)
{
    const Desktop before = desktop();
    {
        ScriptedDesktop d;
        doEvents();
        doEvents();
        EXPECT_EQ(d.events.count, 2);
        EXPECT_EQ(desktop().messageBoxes, &d.boxes);
    }
    EXPECT_EQ(desktop().messageBoxes, before.messageBoxes);
    EXPECT_EQ(desktop().windows, before.windows);
    EXPECT_EQ(desktop().printer, before.printer);
}

// ---- twips ---------------------------------------------------------------------------------

TEST(Twips, FifteenToAPixel)
{
    const std::pair<int, int> cases[] = {{0, 0}, {15, 1}, {1440, 96}, {7, 0}, {8, 1}, {22, 1}, {23, 2},
                                         {9390, 626}, {-8, -1}, {310, 21}};
    for (auto [twips, pixels] : cases)
        EXPECT_EQ(twipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(pixelsToTwips(96), 1440);
    EXPECT_EQ(twipsToPixels(QSize(9390, 6675)), QSize(626, 445));
    EXPECT_EQ(twipsToPixels(QRect(150, 300, 1500, 450)), QRect(10, 20, 100, 30));
}

TEST(InputBox, ScriptedAnswersFromTheQueueAndCancelsWhenItIsEmpty)
{
    ScriptedDesktop d;
    d.inputs.answer(QStringLiteral("500"));
    EXPECT_EQ(inputBox(QStringLiteral("Amount To Transfer"), QStringLiteral("Professional Fee"), QStringLiteral("2500")), "500");
    EXPECT_EQ(inputBox(QStringLiteral("Again")), "") << "nothing queued: Cancel";
    ASSERT_EQ(d.inputs.shown.size(), 2u);
    EXPECT_EQ(d.inputs.shown[0].title, "Professional Fee");
    EXPECT_EQ(d.inputs.shown[0].defaultText, "2500");
    d.inputs.answer(QStringLiteral("left over"));
    EXPECT_EQ(d.unused(), QStringList{"the answer \"left over\" for an input box that never came"});
    d.inputs.queue.clear();
}
