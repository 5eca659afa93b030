#pragma once

#include "divemodel/dive.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDataStream>
#include <QIODevice>
#include <QJsonObject>

namespace testkit {

inline const QByteArray kDivebinMagic = "BrenmokBinaryFile";

// A ".divebin" file of the three items, written with Qt's own byte-array
// encoding.
inline QByteArray divebinFile(const QByteArray& magic, qint32 version, const QByteArray& payload)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << magic << version << payload;
    return bytes;
}

inline QByteArray divebinFile(const QByteArray& payload)
{
    return divebinFile(kDivebinMagic, 1, payload);
}

// Sets `key` of the first element of the dive form's `list` ("lines",
// "gases") to `value`.
inline void setInFirst(QCborMap& dive, const QString& list, const QString& key, const QCborValue& value)
{
    QCborArray elements = dive.value(list).toArray();
    QCborMap first = elements.at(0).toMap();
    first.insert(key, value);
    elements[0] = first;
    dive.insert(list, elements);
}

// The dive's JSON form as a CBOR value, changed by `change`.
template<typename Change>
QByteArray changedPayload(const Dive& dive, Change change)
{
    QCborMap map = QCborValue::fromJsonValue(dive.toJson()).toMap();
    change(map);
    return QCborValue(map).toCbor();
}

} // namespace testkit
