#include "platform/ui/printer.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/desktop.h"
#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPrinter>
#include <stdexcept>

namespace ui {

namespace {

class QtPrintJob : public PrintJob {
public:
    explicit QtPrintJob(QPrinter& printer) : m_printer(printer)
    {
        if (!m_painter.begin(&m_printer))
            throw std::runtime_error("The printer could not be opened.");
    }
    ~QtPrintJob() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    QPainter& painter() override { return m_painter; }
    int resolution() const override { return m_printer.resolution(); }
    QRectF paperRect() const override { return m_printer.paperRect(QPrinter::DevicePixel); }
    QRectF pageRect() const override { return m_printer.pageRect(QPrinter::DevicePixel); }
    void newPage() override
    {
        if (!m_printer.newPage())
            throw std::runtime_error("The printer did not take the next page.");
    }
    void finish() override
    {
        if (m_painter.isActive() && !m_painter.end())
            throw std::runtime_error("The document could not be printed.");
    }

private:
    QPrinter& m_printer;
    QPainter m_painter;
};

} // namespace

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() = default;

std::unique_ptr<PrintJob> QtPrinter::begin(const QString& documentName, const QPageLayout& layout)
{
    QPrinter& p = qprinter();
    p.setDocName(documentName);
    if (layout.isValid())
        p.setPageLayout(layout);
    return std::make_unique<QtPrintJob>(p);
}

bool QtPrinter::setup(const QString& title)
{
    // Without a printer the dialog would open with an empty list and no word why.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        msgBox(QStringLiteral("No printer is installed on this computer. Add one in the system's printer settings, "
                              "then choose it here."),
               Information, title);
        return false;
    }
    QPrintDialog dialog(&qprinter(), QApplication::activeWindow());
    dialog.setWindowTitle(title);
    // Choosing the printer and its paper only; what to print is each report's business.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

QPrinter& QtPrinter::qprinter()
{
    // Made on first use: finding the system's printers is slow and needs the application.
    // Let go of it when the application ends, while the print system is still there.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_context, [this] { m_printer.reset(); },
                             Qt::SingleShotConnection);
    }
    return *m_printer;
}

Printer& printer()
{
    return *desktop().printer;
}

} // namespace ui
