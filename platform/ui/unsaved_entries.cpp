#include "platform/ui/unsaved_entries.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/typed_work.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace ui {

namespace {

void collect(const QWidget& w, const QString& path, QStringList& out)
{
    for (const QObject* o : w.children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isWindow())
            continue;
        const QString name = path + QLatin1Char('/') + c->objectName();
        if (const auto* box = qobject_cast<const QLineEdit*>(c)) {
            if (!box->isReadOnly() && !isCellEditor(*box))
                out << name + QLatin1Char('=') + box->text();
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(c)) {
            out << name + QLatin1Char('=') + spin->text();
        } else if (const auto* list = qobject_cast<const QComboBox*>(c)) {
            out << name + QLatin1Char('=') + list->currentText();
        } else if (const auto* text = qobject_cast<const QTextEdit*>(c)) {
            if (!text->isReadOnly())
                out << name + QLatin1Char('=') + text->toPlainText();
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(c)) {
            if (!plain->isReadOnly())
                out << name + QLatin1Char('=') + plain->toPlainText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(c)) {
            if (button->isCheckable())
                out << name + (button->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        } else if (const auto* table = qobject_cast<const QTableWidget*>(c)) {
            // Only the cells that hold something: a grid that grows by empty rows is unchanged.
            for (int r = 0; r < table->rowCount(); ++r)
                for (int k = 0; k < table->columnCount(); ++k)
                    if (const QTableWidgetItem* item = table->item(r, k); item && !item->text().isEmpty())
                        out << QStringLiteral("%1[%2,%3]=%4").arg(name).arg(r).arg(k).arg(item->text());
        } else {
            collect(*c, name, out);
        }
    }
}

} // namespace

QStringList EntrySnapshot::read(const QWidget& window)
{
    QStringList out;
    collect(window, QString(), out);
    return out;
}

void EntrySnapshot::take(const QWidget& window)
{
    m_entries = read(window);
    m_taken = true;
    detail::registerOwnEntries(window, this);
}

bool EntrySnapshot::differs(const QWidget& window) const { return m_taken && read(window) != m_entries; }

bool EntrySnapshot::mayLeave(const QWidget& window, const QString& title) const
{
    return !differs(window) || confirmExitWithoutSaving(title);
}

bool confirmExitWithoutSaving(const QString& title)
{
    if (detail::leaveConfirmed())
        return true;
    // Yes loses what was typed: a stray Enter answers No.
    return msgBox(QStringLiteral("Are you sure you want to exit w/o saving?"), YesNo | Question | DefaultButton2, title) ==
        Answer::Yes;
}

} // namespace ui
