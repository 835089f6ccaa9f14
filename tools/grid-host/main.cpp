// Tries the editable grid by hand: a small sheet with one column of each kind, and the log of
// the events the grid raises.
#include "controls/ctl_grid.h"
#include "tools/grid-host/grid_host.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    GridHost host;
    ctlGrid& g = *host.grid();
    g.SetCols(7);
    g.SetRows(6);
    const QStringList captions = {"#", "Code", "Name", "Amount", "Discount", "Date", "Remarks"};
    for (int c = 0; c < captions.size(); ++c)
        g.SetText(0, c, captions[c]);
    g.SetColWidth(0, 450);
    g.SetColWidth(1, 1200);
    g.SetColWidth(2, 2400);
    g.SetColWidth(3, 1300);
    g.SetColWidth(4, 1300);
    g.SetColWidth(5, 1300);
    g.SetColWidth(6, 2400);
    g.SetColumnBrowse(1, true);
    g.SetColumnFilter(1, 1);
    g.SetColumnLock(2, true);
    g.SetColumnFilter(3, 2);
    g.SetColumnFilter(4, 3);
    g.SetColumnFilter(5, 4);
    g.ValidateBlank(1, true);
    for (int r = 1; r < g.Rows(); ++r)
        g.SetText(r, 1, QString());  // the "#" corner numbers column 0 as rows are written
    host.onBrowse = [](ctlGrid& grid) {
        grid.SetText(grid.Row(), 1, QStringLiteral("C%1").arg(grid.Row(), 3, 10, QLatin1Char('0')));
        grid.SetText(grid.Row(), 2, QStringLiteral("Item picked from the list"));
    };
    host.resize(900, 560);
    host.show();
    return app.exec();
}
