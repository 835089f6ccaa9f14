#pragma once
#include <QString>
#include <functional>

class QWidget;

// The layout the summary options print in, as the statement window's "SOA Summary Format" menu
// has it ticked. Only "Tabular Format" tells: "Original Format" prints as "Block Format" does.
namespace statements {

enum class SummaryFormat { Tabular, Block, Original };

// The format ticked in that statement window (Block when it has no format menu).
SummaryFormat summaryFormat(const QWidget* statementWindow);
// Whether the summaries print their tabular layout.
bool tabularSummary(const QWidget* statementWindow);
// Ticks that format and clears the other two, shown or hidden.
void setSummaryFormat(QWidget* statementWindow, SummaryFormat format);

// The summarized statements that the "Departmental" menu runs at TARQ after the breakdown:
// the tabular summary of the complete account, then the second HMO's statement. The summaries
// register them; an unregistered one answers "This function is not available yet.".
struct SummaryRoutines {
    std::function<void(QWidget* statementWindow, bool complete)> LoadSummaryColumns;
    std::function<void(QWidget* statementWindow, bool complete)> LoadSummaryHMO2;
    // Shows the loaded summary in the modal viewer under that caption.
    std::function<void(const QString& caption)> ShowSummary;
};
SummaryRoutines& summaryRoutines();

} // namespace statements
