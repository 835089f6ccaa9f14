#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QListWidget;
class ctlGrid;

// A bare window around one editable grid that writes every event it hears into a list, for
// trying the grid by hand and for driving it in tests. Each line is the event's name, the
// grid's current row and column ("EnterCell 2,3"); ValidateEntry adds the entry text in
// brackets, and " Cancel" ends the line when the host refused.
class GridHost : public QWidget {
    Q_OBJECT
public:
    explicit GridHost(QWidget* parent = nullptr);

    ctlGrid* grid() const { return m_grid; }
    QStringList log() const { return m_log; }
    void clearLog();

    // The host's answers. When a hook is empty, the check boxes of the window decide.
    std::function<bool(ctlGrid&)> refuseEntry;  // ValidateEntry: true sets Cancel
    std::function<bool(ctlGrid&)> refuseCell;   // EnterCell: true sets Cancel
    std::function<void(ctlGrid&)> onBrowse;
    std::function<void(ctlGrid&)> onAfterValidate;

private:
    void add(const QString& line);
    QString at() const;

    ctlGrid* m_grid;
    QCheckBox* m_refuseEntries;
    QCheckBox* m_refuseCells;
    QListWidget* m_list;
    QStringList m_log;
};
