#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QLineEdit;
class QTableWidget;

// Shared text, key and list-grid routines of the company module, used by the list and entry
// windows of the company, collection and doctors' subsystems.
namespace ModCompany {

// Trimmed and upper-cased: every argument the procedure classes send.
QString CleanUpper(const QString& text);
// True when the trimmed text is empty.
bool IsBlank(const QString& text);
// The allowed characters of the numeric and alphabetic key filters.
QString Digits();  // "1234567890"
QString Letters(); // "ABCDEFGHIJKLMNOPQRSTUVWXYZ"

// A key filter: a to z are first upper-cased in the caller's variable; the key is kept when it
// is one of `allowed` or Backspace (8), Tab (9), Enter (13) or Escape (27), else dropped.
// Returns the key to keep, 0 to drop it.
int FilterKey(const QString& allowed, int& keyAscii);

// The key filter of the search boxes ("LAST, FIRST"): in a box with text, a second comma is
// dropped; in an empty box a comma or a blank is dropped; anything else is kept.
int FilterSearchKey(const QString& boxText, int keyAscii);

// A non-empty text is cut to its first character, in the caller's variable too; true when
// that character is a letter A to Z in either case. False for an empty text.
bool IsLetterInitial(QString& text);

// Selects the box's whole text: what the focus handlers of the entry boxes do.
void SelectText(QLineEdit* box);

// ---- List grids ------------------------------------------------------------------------------
// A list grid's header row is the table's horizontal header; column 0 is the fixed column.

// The titles `headers` gives columns 1 to count - 1, in order: a list of titles each followed
// by "?" ("Company?Code?"). Column 0 gets none; a last piece without its "?" is not a title and
// titles beyond the last column are ignored, so the list may be shorter than count - 1.
QStringList GridHeaderTitles(int count, const QString& headers);

// The alignments a pattern gives the columns from column 0 on: "<" left-centre (1), ">"
// right-centre (7), "^" centre-centre (4); other characters ("|") are skipped. At most
// `columns` entries: symbols beyond the last column are ignored.
std::vector<int> GridAlignments(const QString& pattern, int columns);

// The width a list grid takes (twips): the widths of columns 0 to count - 1, plus 310 (room
// for the scroll bar) when the grid has more rows than `visibleRows`, else plus 50. `rows`
// counts the header row.
int GridFitWidth(const std::vector<int>& columnWidths, int count, int rows, int visibleRows);

// The same applied to a table: the column count and the titles found (other headers keep
// their text); each column's alignment
// (header, cells, and the column's header item keeps it under Qt::UserRole for cells added
// later); the table's fixed width.
void SetGridHeader(QTableWidget* grid, int count, const QString& headers);
void SetGridAlignment(QTableWidget* grid, const QString& pattern);
void FitGridWidth(QTableWidget* grid, int count, int visibleRows);

// The Qt alignment of a grid alignment code (1, 4, 7; others read as left-centre).
int QtAlignment(int gridAlignment);

// ---- Finding a row as the user types -----------------------------------------------------------
// Rows count from 1, 0 meaning none.

// The characters a search box matches names with: A to Z, 0 to 9, blank, ".", "," and "-".
bool IsSearchCharacter(int keyAscii);

// The first row whose text in `column`, trimmed and upper-cased, begins with `prefix`; 0 when
// none does.
int FindGridRow(const QTableWidget* grid, int column, const QString& prefix);

// The row a key typed into a list's search box finds, before the key reaches the box: for a
// search character, the first row beginning with the box's text followed by the key (equal to
// it when `exact`); for any other key, row 1 while the box's trimmed text is shorter than 2
// characters, else the first row beginning with the box's text. 0 when none.
int SearchKeyRow(const QTableWidget* grid, int column, const QString& boxText, int keyAscii, bool exact = false);

// Makes a row current with the whole row selected, scrolled to the top or just into view; a
// row outside the list changes nothing.
void SelectGridRow(QTableWidget* grid, int row, bool scrollTop);

} // namespace ModCompany
