#pragma once
#include <QDate>
#include <QLineEdit>

namespace controls {

// A date the user may also leave empty, for the dialogs whose rules give an empty date a
// meaning of its own (a default filled in at OK). The date picker cannot be empty, so this box
// is a text box: it takes digits and "/" as typed characters and drops every other one (the
// editing and moving keys, Tab, Enter and Escape work as in any box). What it holds reads as one
// of three things: nothing but blanks, a date, or a text that is no date, which the dialog
// refuses with its own message.
class DateBox : public QLineEdit {
public:
    enum class Reading { Empty, Date, NotADate };

    explicit DateBox(QWidget* parent = nullptr);

    Reading reading() const;
    // The date held; invalid unless reading() is Date.
    QDate date() const;
    // Shows `date` as "mm/dd/yyyy"; an invalid date empties the box.
    void setDate(const QDate& date);

    // The same readings of a text held elsewhere (a rule checked without the box).
    static Reading readingOf(const QString& text);
    static QDate dateOf(const QString& text);

    // The characters a typed key may put into the box.
    static bool takesCharacter(QChar c);
};

} // namespace controls
