#pragma once

class QHeaderView;

namespace controls {

// Widens each shown column that is narrower than its heading to the heading's width. The lists'
// widths are designed in twips for another font; a heading cut short leaves the clerk guessing
// what the column holds. Hidden and zero-width columns stay hidden, and a column wider than its
// heading keeps its width.
void widenToHeadings(QHeaderView* header);

} // namespace controls
