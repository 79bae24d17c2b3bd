/*
 * Holds the icon drawings as one table of SVG path strings keyed by name, and answers two
 * questions from it: the drawing for a name, and the list of names. Both functions go through
 * iconPaths(), which builds the table on the first call and hands out the same one afterwards, so
 * a name that names() lists is one that path() finds. The strings carry geometry only; line width,
 * round caps and colour have to come from whoever strokes them. Nothing changes the table once it
 * is built, so the calls need no order.
 */
#include "widgets/icon_library.h"

#include <QHash>

namespace {

// Every drawing uses round caps and joins and a stroke of 2 on the 24 × 24 grid; small
// rings of radius 1.5 stand in for dots.
const QHash<QString, QString>& iconPaths()
{
    // Lower-case commands are relative, upper-case ones absolute. The first tile of "dashboard"
    // starts at 5,4, runs 4 right to 9,4, rounds its corner to 10,5 and so on, giving a box from
    // 4,4 to 10,10. A circle needs two half arcs, since an arc that ends where it starts draws
    // nothing: "circle" goes from 12,3 to 12,21 and back, radius 9 about 12,12, and its stroke
    // reaches from 2 to 22. A line of h.01 becomes a dot through its round caps. Adjacent literals
    // join without a separator, so the second piece of "palette" needs its leading space.
    static const QHash<QString, QString> paths{
        {QStringLiteral("dashboard"),
         QStringLiteral("M5 4h4a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1z"
                        "M15 4h4a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1h-4a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1z"
                        "M5 14h4a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1v-4a1 1 0 0 1 1-1z"
                        "M15 14h4a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1h-4a1 1 0 0 1-1-1v-4a1 1 0 0 1 1-1z")},
        {QStringLiteral("folder"),
         QStringLiteral("M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z")},
        {QStringLiteral("calendar"),
         QStringLiteral("M5 5h14a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2z"
                        "M3 10h18M8 3v4M16 3v4M8 14h.01M12 14h.01M16 14h.01M8 17h.01M12 17h.01")},
        {QStringLiteral("assessment"),
         QStringLiteral("M5 4h14a1 1 0 0 1 1 1v14a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1z"
                        "M8 16v-4M12 16V8M16 16v-6")},
        {QStringLiteral("palette"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18c1.1 0 2-.9 2-2 0-.5-.2-1-.5-1.3-.3-.4-.5-.8-.5-1.3"
                        " 0-1.1.9-2 2-2h2.4A4.6 4.6 0 0 0 21 9.8C21 6 16.9 3 12 3z"
                        "M7.5 11h.01M10 7.5h.01M14.5 7.5h.01")},
        {QStringLiteral("cloud_sync"),
         QStringLiteral("M7 19a4.5 4.5 0 0 1-.7-8.9A6 6 0 0 1 17.7 9 5 5 0 0 1 17 19z"
                        "M9.5 14a2.5 2.5 0 0 1 4.4-1.6M14 11v1.6h-1.6"
                        "M14.5 14.5a2.5 2.5 0 0 1-4.4 1.6M10 17.5v-1.6h1.6")},
        {QStringLiteral("translate"),
         QStringLiteral("M3 6h9M7.5 3.5V6M5 6c.6 3 2.6 5.6 5.5 7M10 6c-.6 3.3-2.9 6.3-6 8"
                        "M12 21l4.5-10 4.5 10M13.6 17.5h5.8")},
        {QStringLiteral("person"),
         QStringLiteral("M12 4a4 4 0 1 0 0 8 4 4 0 0 0 0-8zM4 21a8 8 0 0 1 16 0")},
        {QStringLiteral("check_circle"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM8 12.2l2.8 2.8 5.2-5.6")},
        {QStringLiteral("sun"),
         QStringLiteral("M12 8a4 4 0 1 0 0 8 4 4 0 0 0 0-8zM12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2"
                        "M5.3 5.3l1.4 1.4M17.3 17.3l1.4 1.4M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4")},
        {QStringLiteral("moon"), QStringLiteral("M20 14.5A8 8 0 1 1 9.5 4a6.5 6.5 0 0 0 10.5 10.5z")},
        {QStringLiteral("logout"),
         QStringLiteral("M9 20H6a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h3M15 16.5l4.5-4.5L15 7.5M19.5 12H9")},
        {QStringLiteral("lock"),
         QStringLiteral("M6 11h12a1 1 0 0 1 1 1v8a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-8a1 1 0 0 1 1-1z"
                        "M8 11V7.5a4 4 0 0 1 8 0V11M12 15v2")},
        {QStringLiteral("lock_clock"),
         QStringLiteral("M12 21H6a1 1 0 0 1-1-1v-8a1 1 0 0 1 1-1h11M8 11V7.5a4 4 0 0 1 8 0V11"
                        "M17.5 13.5a3.75 3.75 0 1 0 0 7.5 3.75 3.75 0 0 0 0-7.5zM17.5 15.5v1.8l1.2.9")},
        {QStringLiteral("globe"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM3.5 9h17M3.5 15h17"
                        "M12 3c2.3 2.4 3.5 5.4 3.5 9s-1.2 6.6-3.5 9M12 3c-2.3 2.4-3.5 5.4-3.5 9s1.2 6.6 3.5 9")},
        {QStringLiteral("more_vert"),
         QStringLiteral("M12 4a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3z"
                        "M12 10.5a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3z"
                        "M12 17a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3z")},
        {QStringLiteral("arrow_back"), QStringLiteral("M19 12H5M11 6l-6 6 6 6")},
        {QStringLiteral("refresh"), QStringLiteral("M19.5 12a7.5 7.5 0 1 1-2.2-5.3M19.5 4v5h-5")},
        {QStringLiteral("menu"), QStringLiteral("M4 6.5h16M4 12h16M4 17.5h16")},
        {QStringLiteral("shield"),
         QStringLiteral("M12 3l7.5 3v5.5c0 4.6-3.2 8.4-7.5 9.5-4.3-1.1-7.5-4.9-7.5-9.5V6z"
                        "M9 12l2.2 2.2L15.5 10")},
        {QStringLiteral("edit"), QStringLiteral("M4 20h4L19 9a2.1 2.1 0 0 0-4-4L4 16zM13.5 6.5l4 4")},
        {QStringLiteral("error"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 7.5V13M12 16.5h.01")},
        {QStringLiteral("check"), QStringLiteral("M5 12.5l4.5 4.5L19 7.5")},
        {QStringLiteral("email"),
         QStringLiteral("M4 5h16a1 1 0 0 1 1 1v12a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V6a1 1 0 0 1 1-1z"
                        "M3.5 6.5l8.5 6 8.5-6")},
        {QStringLiteral("info"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 11v5.5M12 7.5h.01")},
        {QStringLiteral("restore"),
         QStringLiteral("M4.5 12a7.5 7.5 0 1 0 2.2-5.3M4.5 4v5h5M12 8v4.5l3 1.8")},
        {QStringLiteral("expand_more"), QStringLiteral("M6 9.5l6 6 6-6")},
        {QStringLiteral("close"), QStringLiteral("M6 6l12 12M18 6L6 18")},
        {QStringLiteral("visibility"),
         QStringLiteral("M2 12c2.5-4.8 6-7 10-7s7.5 2.2 10 7c-2.5 4.8-6 7-10 7s-7.5-2.2-10-7z"
                        "M12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6z")},
        {QStringLiteral("visibility_off"),
         QStringLiteral("M2 12c2.5-4.8 6-7 10-7s7.5 2.2 10 7c-2.5 4.8-6 7-10 7s-7.5-2.2-10-7z"
                        "M12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6zM3.5 3.5l17 17")},
        {QStringLiteral("lock_open"),
         QStringLiteral("M6 11h12a1 1 0 0 1 1 1v8a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-8a1 1 0 0 1 1-1z"
                        "M8 11V7.5a4 4 0 0 1 7.7-1.5M12 15v2")},
        {QStringLiteral("search"),
         QStringLiteral("M11 4a7 7 0 1 0 0 14 7 7 0 0 0 0-14zM16.5 16.5L21 21")},
        {QStringLiteral("search_off"),
         QStringLiteral("M11 4a7 7 0 1 0 0 14 7 7 0 0 0 0-14zM16.5 16.5L21 21M8.5 8.5l5 5M13.5 8.5l-5 5")},
        {QStringLiteral("sort"),
         QStringLiteral("M4 7h11M4 12h8M4 17h5M18 6v13M15 16l3 3 3-3")},
        {QStringLiteral("sort_by_alpha"),
         QStringLiteral("M3 18l3.5-11L10 18M4.3 14h4.4M14 7h6l-6 11h6")},
        {QStringLiteral("trending_up"),
         QStringLiteral("M3 17l6-6 4 4 8-8M15 7h6v6")},
        {QStringLiteral("add"),
         QStringLiteral("M12 5v14M5 12h14")},
        {QStringLiteral("delete"),
         QStringLiteral("M4 7h16M10 11v6M14 11v6M6 7l1 12a2 2 0 0 0 2 2h6a2 2 0 0 0 2-2l1-12M9 7V4h6v3")},
        {QStringLiteral("layers"),
         QStringLiteral("M12 3l9 5-9 5-9-5 9-5zM3 12.5l9 5 9-5M3 16.5l9 5 9-5")},
        {QStringLiteral("inbox"),
         QStringLiteral("M4 13l2.5-8h11l2.5 8v6a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1zM4 13h5l1 2h4l1-2h5")},
        {QStringLiteral("chevron_right"),
         QStringLiteral("M9 6l6 6-6 6")},
        {QStringLiteral("chevron_left"),
         QStringLiteral("M15 6l-6 6 6 6")},
        {QStringLiteral("undo"),
         QStringLiteral("M9 14L4 9l5-5M4 9h10.5a5.5 5.5 0 0 1 0 11H11")},
        {QStringLiteral("task"),
         QStringLiteral("M5 4h14a1 1 0 0 1 1 1v14a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1zM8 12l3 3 5-6")},
        {QStringLiteral("add_task"),
         QStringLiteral("M13 4H5a1 1 0 0 0-1 1v14a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-7M8 12l3 3 4-5M19 2v6M16 5h6")},
        {QStringLiteral("account_tree"),
         QStringLiteral("M4 4h6v5H4zM14 4h6v5h-6zM14 15h6v5h-6zM7 9v8.5h7M10 6.5h4")},
        {QStringLiteral("category"),
         QStringLiteral("M12 3l4.5 7h-9L12 3zM17.5 14a3.5 3.5 0 1 0 0 7 3.5 3.5 0 0 0 0-7zM4 14h6.5v6.5H4z")},
        {QStringLiteral("description"),
         QStringLiteral("M7 3h7l5 5v12a1 1 0 0 1-1 1H7a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1zM14 3v5h5M9 13h6M9 17h6")},
        {QStringLiteral("save"),
         QStringLiteral("M5 4h11l4 4v11a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1zM8 4v5h7V4M8 20v-6h8v6")},
        {QStringLiteral("folder_open"),
         QStringLiteral("M3 17V7a2 2 0 0 1 2-2h4l2 2h6a2 2 0 0 1 2 2v1M3 17l3.5-7H21l-3.5 7a2 2 0 0 1-1.8 1H5a2 2 0 0 1-2-1z")},
        {QStringLiteral("cloud_upload"),
         QStringLiteral("M7 19a4.5 4.5 0 0 1-.7-8.9A6 6 0 0 1 17.7 9 5 5 0 0 1 17 19M12 19v-7M9 14.5l3-3 3 3")},
        {QStringLiteral("cloud_download"),
         QStringLiteral("M7 19a4.5 4.5 0 0 1-.7-8.9A6 6 0 0 1 17.7 9 5 5 0 0 1 17 19M12 11.5v7M9 15.5l3 3 3-3")},
        {QStringLiteral("download"),
         QStringLiteral("M12 4v11M7 10.5l5 5 5-5M5 20h14")},
        {QStringLiteral("upload"),
         QStringLiteral("M12 16V5M7 9.5l5-5 5 5M5 20h14")},
        {QStringLiteral("content_copy"),
         QStringLiteral("M9 8h10a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H9a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1zM16 8V5a1 1 0 0 0-1-1H5a1 1 0 0 0-1 1v10a1 1 0 0 0 1 1h3")},
        {QStringLiteral("construction"),
         QStringLiteral("M3 20h18M5 20l3-12h8l3 12M7.2 12.5h9.6M6 16.5h12M10 8V4h4v4")},
        {QStringLiteral("pie_chart"),
         QStringLiteral("M11 4a8 8 0 1 0 9 9h-9zM14 3a7 7 0 0 1 7 7h-7z")},
        {QStringLiteral("list"),
         QStringLiteral("M9 6h11M9 12h11M9 18h11M4.5 6h.01M4.5 12h.01M4.5 18h.01")},
        {QStringLiteral("circle"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18z")},
        {QStringLiteral("pending_actions"),
         QStringLiteral("M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18zM12 7v5l3 2")},
        {QStringLiteral("warning"),
         QStringLiteral("M10.3 4.2 2.6 17.5A2 2 0 0 0 4.3 20.5h15.4a2 2 0 0 0 1.7-3L13.7 4.2a2 2 0 0 0-3.4 0z"
                        "M12 9v4M12 17h.01")},
        {QStringLiteral("bar_chart"),
         QStringLiteral("M4 20h16M7 16v-5M12 16V6M17 16v-8")},
        {QStringLiteral("cloud_off"),
         QStringLiteral("M3 3l18 18M8.5 8.3A4.5 4.5 0 0 0 7 17h10M17.7 9A6 6 0 0 0 10 5.3"
                        "M19.6 17.6A5 5 0 0 0 17.7 9")},
        {QStringLiteral("folder_off"),
         QStringLiteral("M3 3l18 18M9 5l2 2h8a2 2 0 0 1 2 2v8M19 19H5a2 2 0 0 1-2-2V7a2 2 0 0 1 1-1.7")},
        {QStringLiteral("arrow_forward"),
         QStringLiteral("M5 12h14M13 6l6 6-6 6")},
    };
    // The table is a function-local static: C++ builds it once, even when several threads make the
    // first call together, and not before an icon or the list is asked for. It outlives the call,
    // so the reference does not dangle and no copy is made; being const, it can be read from
    // several threads without a lock.
    return paths;
}

} // namespace

// The string comes back exactly as it stands in the table, so its reader must accept the short
// forms of SVG path data: a minus sign or a second decimal point starts a new number, and a
// repeated command letter may be left out. In "palette", 0-1.1.9-2 reads as 0, -1.1, 0.9 and -2.
// Names match whole and by case: "sun" is found, "Sun" is not.
QString IconLibrary::path(const QString& name)
{
    // value() gives an empty string for a name that is not a key and adds nothing to the table, so
    // a mistyped name shows up as a missing drawing, not as an error. Every entry has a non-empty
    // path, so an empty result can only mean an unknown name; a new entry with an empty path would
    // blur that.
    return iconPaths().value(name);
}


// Collects the keys into a new list on each call, so a caller that needs them repeatedly does
// better to keep its copy. The order comes from the hash, whose seed Qt normally varies between
// runs: sort the list before showing it or comparing it with a stored one.
QStringList IconLibrary::names()
{
    // No name appears twice here, because the table keeps one drawing per key: of two entries with
    // the same name, the later replaces the earlier without a warning. An added icon is listed
    // with no further change.
    return iconPaths().keys();
}
