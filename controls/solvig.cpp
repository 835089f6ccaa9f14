#include "controls/solvig.h"
#include "controls/ctl_grid.h"
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

Solvig::Solvig(QWidget* parent) : QWidget(parent), m_grid(new ctlGrid(this))
{
    setObjectName(QStringLiteral("Solvig"));
    // Amounts are written back "0.00": no grouping, a point whatever the workstation's settings.
    m_grid->setLocale(QLocale::c());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Focus given to the control goes to the grid, which opens the entry box; the policy puts
    // the control in its host's tab order.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_grid);
    // The user's first Enter in a cell ends that edit like every later one.
    m_grid->SetSkipFirstValidate(false);
    // The grid's parts (its view and entry box) take the keys; the hosts hear of each first.
    for (QWidget* part : m_grid->findChildren<QWidget*>())
        part->installEventFilter(this);
    connect(m_grid, &ctlGrid::EnterCell, this, [this](bool*) {
        m_editRow = m_grid->Row();
        m_editCol = m_grid->Col();
    });
    connect(m_grid, &ctlGrid::FocusEntry, this, [this] {
        m_editRow = m_grid->Row();
        m_editCol = m_grid->Col();
    });
    connect(m_grid, &ctlGrid::AfterValidate, this, [this] {
        emit EditEnded();
        emit EditEnded2(m_editRow, m_editCol);
    });
}

bool Solvig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Up and Down end the edit and open the cell above or below in the same column: the
        // entry box swallowed them, so a keyboard clerk could only move forward with Enter and
        // never reach a row above the one the host put the cursor on.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier) {
            const int row = m_grid->Row() + (key->key() == Qt::Key_Up ? -1 : 1);
            if (row >= 1 && row < m_grid->Rows() && m_grid->CommitEntry()) {
                m_grid->SetRow(row);
                m_grid->ShowEntry();
            }
            return true;
        }
        short code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            code = 13;
        else if (key->key() == Qt::Key_Escape)
            code = 27;
        else if (key->key() == Qt::Key_Backspace)
            code = 8;
        else if (!key->text().isEmpty())
            code = short(key->text().at(0).unicode());
        if (code != 0)
            emit KeyPressed(code);
    }
    return QWidget::eventFilter(watched, event);
}

QString Solvig::Text() const { return m_grid->TextEntry(); }
void Solvig::SetText(const QString& text) { m_grid->SetTextEntry(text); }
void Solvig::SetColWidth(int col, int twips) { m_grid->SetColWidth(col, twips); }
int Solvig::ColWidth(int col) const { return m_grid->GetColWidth(col); }
int Solvig::Row() const { return m_grid->Row(); }
void Solvig::SetRow(int row) { m_grid->SetRow(row); }
int Solvig::Col() const { return m_grid->Col(); }
void Solvig::SetCol(int col) { m_grid->SetCol(col); }
int Solvig::Cols() const { return m_grid->Cols(); }
void Solvig::SetCols(int cols) { m_grid->SetCols(cols); }
QString Solvig::TextMatrix(int row, int col) const { return m_grid->GetText(row, col); }
void Solvig::SetTextMatrix(int row, int col, const QString& text) { m_grid->SetText(row, col, text); }
int Solvig::Rows() const { return m_grid->Rows(); }
void Solvig::SetRows(int rows) { m_grid->SetRows(rows); }

void Solvig::SetColType(int col, int type)
{
    // The grid's key filters: 1 upper case, 2 a signed amount written back with two decimals.
    m_grid->SetColumnFilter(col, type == 1 || type == 2 ? type : 0);
}

void Solvig::SetColAlignment(int col, int alignment)
{
    m_grid->SetColumnAlignment(col, alignment == 2   ? Qt::AlignRight
                                    : alignment == 3 ? Qt::AlignHCenter
                                                     : Qt::AlignLeft);
}

void Solvig::SetColEditable(int col, bool editable) { m_grid->SetColumnLock(col, !editable); }

void Solvig::Clear()
{
    m_grid->SetRows(1);
    for (int c = 0; c < m_grid->Cols(); ++c) {
        m_grid->SetText(0, c, QString());
        m_grid->SetColumnLock(c, false);
        m_grid->SetColumnFilter(c, 0);
        m_grid->SetColumnAlignment(c, Qt::AlignLeft);
    }
    m_grid->SetTextEntry(QString());
}
