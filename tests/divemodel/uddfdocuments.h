#pragma once

#include <QByteArray>
#include <QList>

namespace testkit {

// A UDDF document holding one dive with the given children, after the given
// gas definitions.
inline QByteArray uddfDocument(const QByteArray& diveChildren, const QByteArray& mixes = QByteArray())
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<uddf version=\"3.2.3\" xmlns=\"http://www.streit.cc/uddf/3.2/\">";
    if (!mixes.isEmpty())
        document += "<gasdefinitions>" + mixes + "</gasdefinitions>";
    return document + "<profiledata><repetitiongroup><dive id=\"d\">" + diveChildren
           + "</dive></repetitiongroup></profiledata></uddf>";
}

// The samples of a dive, one waypoint per entry.
inline QByteArray samples(const QList<QByteArray>& waypoints)
{
    QByteArray text = "<samples>";
    for (const QByteArray& waypoint : waypoints)
        text += "<waypoint>" + waypoint + "</waypoint>";
    return text + "</samples>";
}

// The children of a waypoint at a time and a depth, 10 °C unless another
// temperature in kelvin is given.
inline QByteArray at(int seconds, const char* depth, const QByteArray& more = QByteArray(),
                     const char* kelvin = "283.15")
{
    return "<depth>" + QByteArray(depth) + "</depth><divetime>" + QByteArray::number(seconds)
           + "</divetime><temperature>" + kelvin + "</temperature>" + more;
}

} // namespace testkit
