#include "platform/ui/scripted.h"
#include "platform/ui/form.h"
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

namespace ui {

// ---- message boxes -------------------------------------------------------------------------

Answer ScriptedMessageBoxes::show(const MessageBoxRequest& box)
{
    shown.push_back(box);
    const QList<Answer> buttons = answersOf(box.buttons);
    if (queue.empty())
        return buttons.first();
    const Answer a = queue.front();
    queue.pop_front();
    if (buttons.contains(a))
        return a;
    const QString mistake = QStringLiteral("answer %1 queued for the box \"%2\", which has no such button")
                                .arg(answerName(a), box.text);
    mistakes << mistake;
    qWarning("%s", qPrintable(mistake));
    return buttons.first();
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList t;
    for (const MessageBoxRequest& b : shown)
        t << b.text;
    return t;
}

// ---- windows -------------------------------------------------------------------------------

void ScriptedWindows::showModal(QWidget& window)
{
    QPointer<QWidget> w(&window);
    shown.push_back({window.objectName(), window.windowTitle(), true, false});
    const std::size_t record = shown.size() - 1;

    Script script;
    for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
        if (it->name.isEmpty() || it->name == window.objectName()) {
            script = std::move(it->script);
            m_scripts.erase(it);
            break;
        }
    }

    window.setWindowModality(Qt::ApplicationModal);
    const QPointer<QWidget> opener = placeOverOpener(window);
    if (opener)
        shown[record].opener = opener->objectName();
    window.show();
    if (w && w->isVisible() && script)
        script(*w);
    else if (script)
        m_skipped << QStringLiteral("the script for \"%1\" (the window closed before it could run)").arg(window.objectName());
    if (w && w->isVisible()) {
        // The script is done with the window: it goes as an unload from the close box would,
        // without pressing its Cancel button (whose question the script did not ask for).
        if (auto* form = qobject_cast<Form*>(w.data()))
            form->unload(UnloadMode::ControlMenu);
        else
            w->close();
        if (w && w->isVisible()) {
            shown[record].closeRefused = true;
            w->hide();
        }
    }
    if (w)
        w->setWindowModality(Qt::NonModal);
}

void ScriptedWindows::showModeless(QWidget& window)
{
    shown.push_back({window.objectName(), window.windowTitle(), false, false});
    if (QWidget* opener = placeOverOpener(window))
        shown.back().opener = opener->objectName();
    window.show();
}

QStringList ScriptedWindows::names() const
{
    QStringList n;
    for (const ShownWindow& s : shown)
        n << s.name;
    return n;
}

// ---- file dialogs --------------------------------------------------------------------------

QString ScriptedFileDialogs::choose(const FileDialogRequest& request)
{
    requests.push_back(request);
    m_filter = 0;
    if (queue.empty())
        return {};
    auto [path, filter] = queue.front();
    queue.pop_front();
    m_filter = filter;
    return path;
}

// ---- printer -------------------------------------------------------------------------------

namespace {

class ScriptedPrintJob : public PrintJob {
public:
    ScriptedPrintJob(std::deque<PrintedDocument>& documents, std::size_t index)
        : m_documents(documents), m_index(index)
    {
        startPage();
    }
    ~ScriptedPrintJob() override { endPage(); }

    QPainter& painter() override { return m_painter; }
    int resolution() const override { return doc().resolution; }
    QRectF paperRect() const override { return doc().layout.fullRectPixels(doc().resolution); }
    QRectF pageRect() const override { return doc().layout.paintRectPixels(doc().resolution); }
    void newPage() override
    {
        if (doc().finished)
            throw std::logic_error("a page after the document was sent");
        endPage();
        startPage();
    }
    void finish() override
    {
        if (doc().finished)
            return;
        endPage();
        doc().finished = true;
    }

private:
    PrintedDocument& doc() const { return m_documents[m_index]; }
    void startPage()
    {
        doc().pages.emplace_back();
        m_painter.begin(&doc().pages.back());
        // Clip to the sheet, as paper does.
        m_painter.setClipRect(paperRect());
    }
    void endPage()
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    std::deque<PrintedDocument>& m_documents;
    std::size_t m_index;
    QPainter m_painter;
};

} // namespace

QImage PrintedDocument::pageImage(int index) const
{
    const QRect paper = layout.fullRectPixels(resolution);
    QImage image(paper.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(resolution / 0.0254));
    image.setDotsPerMeterY(qRound(resolution / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    QPicture page = pages.at(std::size_t(index)); // play() is not const; the copy is shared
    page.play(&p);
    return image;
}

std::unique_ptr<PrintJob> ScriptedPrinter::begin(const QString& documentName, const QPageLayout& layout)
{
    if (!available)
        throw std::runtime_error("The printer could not be opened.");
    PrintedDocument doc;
    doc.name = documentName;
    doc.layout = layout.isValid() ? layout : defaultLayout;
    doc.resolution = QPicture().logicalDpiX();
    documents.push_back(doc);
    return std::make_unique<ScriptedPrintJob>(documents, documents.size() - 1);
}

bool ScriptedPrinter::setup(const QString& title)
{
    setupTitles << title;
    if (setupAnswers.empty())
        return true;
    const bool ok = setupAnswers.front();
    setupAnswers.pop_front();
    return ok;
}

// ---- mouse pointer -------------------------------------------------------------------------

void ScriptedMousePointer::set(Pointer p, QWidget* window)
{
    const QString name = window ? window->objectName() : QString();
    changes.push_back({name, p});
    m_current[name] = p;
}

Pointer ScriptedMousePointer::current(QWidget* window) const
{
    auto it = m_current.find(window ? window->objectName() : QString());
    return it == m_current.end() ? Pointer::Default : it->second;
}

std::vector<Pointer> ScriptedMousePointer::screenSequence() const
{
    std::vector<Pointer> s;
    for (const Change& c : changes)
        if (c.window.isEmpty())
            s.push_back(c.pointer);
    return s;
}

// ---- the whole desktop ---------------------------------------------------------------------

ScriptedDesktop::ScriptedDesktop() : m_previous(desktop())
{
    desktop() = Desktop{&boxes, &windows, &files, &printer, &clock, &pointer, &events, &inputs};
}

QStringList ScriptedWindows::unusedScripts() const
{
    QStringList out = m_skipped;
    for (const Entry& e : m_scripts)
        out << (e.name.isEmpty() ? QStringLiteral("a script for the next modal window, which never opened")
                                 : QStringLiteral("the script for \"%1\", which never opened").arg(e.name));
    return out;
}

QStringList ScriptedDesktop::unused() const
{
    QStringList out = windows.unusedScripts();
    for (Answer a : boxes.queue)
        out << QStringLiteral("the answer %1 for a message box that never came").arg(answerName(a));
    for (const auto& [path, filter] : files.queue)
        out << QStringLiteral("the file \"%1\" for a file dialog that never came").arg(path);
    for (const QString& text : inputs.queue)
        out << QStringLiteral("the answer \"%1\" for an input box that never came").arg(text);
    for (bool b : printer.setupAnswers)
        out << QStringLiteral("the answer %1 for a printer dialog that never came").arg(b ? "OK" : "Cancel");
    return out;
}

std::function<void(const QStringList&)>& ScriptedDesktop::unusedHandler()
{
    static std::function<void(const QStringList&)> handler;
    return handler;
}

ScriptedDesktop::~ScriptedDesktop()
{
    desktop() = m_previous;
    const QStringList left = unused();
    if (left.isEmpty())
        return;
    if (unusedHandler())
        unusedHandler()(left);
    else
        qWarning("ScriptedDesktop: queued and never used: %s", qPrintable(left.join(QStringLiteral("; "))));
}

} // namespace ui
