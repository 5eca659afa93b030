#pragma once

#include <QString>

// What the update check keeps of a media of the maker's site: its title and
// the address of its file.
struct MediaItem
{
    QString title;
    QString address;
};
