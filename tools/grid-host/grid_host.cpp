/*
 * The constructor builds the widgets, then connects the grid's signals to lambdas that format a
 * line with at() and pass it to add(). ValidateEntry and EnterCell also carry an answer back
 * through their bool pointer, while Browse and AfterValidate hand the grid to an optional hook.
 * The text log and the visible list are filled and cleared together.
 */
#include "tools/grid-host/grid_host.h"

#include "controls/ctl_grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

GridHost::GridHost(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("ctlGrid"));
    m_grid = new ctlGrid(this);
    m_grid->setObjectName(QStringLiteral("grdHost"));
    m_refuseEntries = new QCheckBox(QStringLiteral("Refuse entries"), this);
    m_refuseCells = new QCheckBox(QStringLiteral("Refuse cells"), this);
    auto* clear = new QPushButton(QStringLiteral("Clear log"), this);
    m_list = new QListWidget(this);

    auto* options = new QHBoxLayout;
    options->addWidget(m_refuseEntries);
    options->addWidget(m_refuseCells);
    options->addStretch();
    options->addWidget(clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 3);
    layout->addLayout(options);
    layout->addWidget(m_list, 2);

    connect(clear, &QPushButton::clicked, this, &GridHost::clearLog);
    // A set hook replaces the check box entirely. It runs before the line is logged, so events it
    // raises itself appear above this one.
    connect(m_grid, &ctlGrid::ValidateEntry, this, [this](bool* Cancel) {
        *Cancel = refuseEntry ? refuseEntry(*m_grid) : m_refuseEntries->isChecked();
        // One arg() call fills all three places at once, so an entry containing "%3" stays
        // literal. A refused "12" at row 2, column 3 gives "ValidateEntry 2,3 [12] Cancel".
        add(QStringLiteral("ValidateEntry %1 [%2]%3").arg(at(), m_grid->TextEntry(),
                                                            *Cancel ? QStringLiteral(" Cancel") : QString()));
    });
    connect(m_grid, &ctlGrid::Browse, this, [this] {
        // Logged before the hook, which may move the current cell or raise further events.
        add(QStringLiteral("Browse ") + at());
        if (onBrowse)
            onBrowse(*m_grid);
    });
    connect(m_grid, &ctlGrid::AfterValidate, this, [this] {
        add(QStringLiteral("AfterValidate ") + at());
        if (onAfterValidate)
            onAfterValidate(*m_grid);
    });
    connect(m_grid, &ctlGrid::FocusEntry, this, [this] { add(QStringLiteral("FocusEntry ") + at()); });
    connect(m_grid, &ctlGrid::KeyDownF1, this, [this] { add(QStringLiteral("KeyDownF1 ") + at()); });
    connect(m_grid, &ctlGrid::EnterCell, this, [this](bool* Cancel) {
        *Cancel = refuseCell ? refuseCell(*m_grid) : m_refuseCells->isChecked();
        add(QStringLiteral("EnterCell ") + at() + (*Cancel ? QStringLiteral(" Cancel") : QString()));
    });
    connect(m_grid, &ctlGrid::LostFocus, this, [this] { add(QStringLiteral("LostFocus")); });
    connect(m_grid, &ctlGrid::DblClick, this, [this] { add(QStringLiteral("DblClick ") + at()); });
}

void GridHost::clearLog()
{
    m_log.clear();
    m_list->clear();
}

void GridHost::add(const QString& line)
{
    m_log << line;
    m_list->addItem(line);
    m_list->scrollToBottom();
}

QString GridHost::at() const
{
    // Reads the position when called, not when the signal was raised.
    return QStringLiteral("%1,%2").arg(m_grid->Row()).arg(m_grid->Col());
}
