#pragma once
#include <QString>

class QTableWidget;

namespace db {
class Recordset;
}

// The statement window's panel of RUV computations: one line per RUV-rated procedure of the
// admission or visit, numbered, with its computation and the procedure done.
namespace statements {

inline constexpr int kRUVRows = 19; // the rows under the heading as laid out

QString ruvStatement(const QString& idnum);

// Clears the grid and lays it out: 3 columns "#", "COMPUTATION", "PROCEDURE DONE" of 200, 7000
// and 5000 twips, 19 empty rows.
void initRUVGrid(QTableWidget* grid);

// Fills rows 1, 2, ... in the order returned (`Footer`, `RUVDescription`; a null shows empty).
// More computations than rows grow the grid, so none is left out.
void fillRUVGrid(QTableWidget* grid, const db::Recordset& rows);

// The computation of a grid row, empty for an empty row.
QString ruvComputation(const QTableWidget* grid, int row);

} // namespace statements
