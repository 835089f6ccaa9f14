/*
 * Converts values to whole numbers, tests patient numbers, builds month, year and date texts for
 * report periods, and centres windows. The date routines work on text by position, with ToInt
 * turning the pieces into numbers.
 */
#include "app/modfunctions_basic.h"
#include "platform/ui/workstation.h"
#include <QDate>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ModFunctionsBasic {

int ToInt(const db::Value& value)
{
    const QString text = value.text().trimmed();
    return db::isNumeric(text) ? db::Value(text).toInt() : 0;
}

QString TruncateText(const QString& text, int length) { return text.size() > length ? text.left(length) : text; }

bool IsOutPatientNumber(const QString& number)
{
    if (number.trimmed().isEmpty())
        return false;
    // The blank test above guarantees that number[0] exists. "12B" passes, while "B" alone does
    // not start with a digit.
    if (number.endsWith(QLatin1Char('B')) && number[0].isDigit())
        return true;
    return number.startsWith(QLatin1Char('T')) && db::isNumeric(number.mid(1));
}

QString PrevMonthText(int month)
{
    if (month == 1)
        return QStringLiteral("01");
    return QStringLiteral("%1").arg(month - 1, 2, 10, QLatin1Char('0'));
}

QString YearText(int flag)
{
    const int year = ui::now().date().year();
    return QString::number(flag == 1 ? year - 1 : year);
}

QString AddOneMonth(const QString& date)
{
    const QString m = date.left(2);
    QString day = date.mid(3, 2);
    const QString year = date.right(4);
    // The tests use the month before it is advanced, so the day is cut to fit the following one:
    // "01/30/2024" becomes "2/29/2024". July and December need no case, as August and January also
    // have 31 days. The input needs two-digit months and days, because the pieces are cut at fixed
    // positions.
    if (m == QLatin1String("01") && (day == QLatin1String("29") || day == QLatin1String("30") || day == QLatin1String("31")))
        // A leap year by the calendar's rule: 2100 has no 29 February.
        day = QDate::isLeapYear(ToInt(year)) ? QStringLiteral("29") : QStringLiteral("28");
    else if ((m == QLatin1String("03") || m == QLatin1String("05") || m == QLatin1String("08") || m == QLatin1String("10"))
             && day == QLatin1String("31"))
        day = QStringLiteral("30");

    QString month = QString::number(ToInt(m) + 1);
    if (month == QLatin1String("13"))
        return QStringLiteral("01/") + day + QLatin1Char('/') + QString::number(ToInt(year) + 1);
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

void CenterForm(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The screen's left and top are added so that the window stays on its own monitor when several
    // are joined.
    const QRect area = screen->geometry();
    window->move(area.left() + (area.width() - window->width()) / 2, area.top() + (area.height() - window->height()) / 2);
}

} // namespace ModFunctionsBasic
