#pragma once
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;

namespace ui {

// One document on its way to the printer. The painter draws the current page in device
// units: `resolution()` dots per inch, with (0,0) at the paper's top left corner.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPainter& painter() = 0;
    virtual int resolution() const = 0;
    virtual QRectF paperRect() const = 0; // the whole sheet
    virtual QRectF pageRect() const = 0;  // the printable area inside the margins
    // Ends the current page and starts the next one.
    virtual void newPage() = 0;
    // Sends the document. The job takes no more pages afterwards.
    virtual void finish() = 0;
};

// The program's printer: the one the set-up dialog chose, or the system's default.
class Printer {
public:
    virtual ~Printer() = default;
    // Starts a document. A valid layout (a report's own paper and orientation) replaces the
    // printer's for this document. Throws std::runtime_error when the printer cannot be opened.
    virtual std::unique_ptr<PrintJob> begin(const QString& documentName, const QPageLayout& layout = {}) = 0;
    // The printer set-up dialog; true when the user confirmed it.
    virtual bool setup(const QString& title) = 0;
};

class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    std::unique_ptr<PrintJob> begin(const QString& documentName, const QPageLayout& layout = {}) override;
    bool setup(const QString& title) override;
    // The underlying printer, e.g. to send documents to a PDF file instead.
    QPrinter& qprinter();

private:
    std::unique_ptr<QPrinter> m_printer;
    QObject m_context; // ends the connection that releases the printer when this goes first
};

// Through the current desktop.
Printer& printer();

} // namespace ui
