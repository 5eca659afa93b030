#pragma once

#include <QString>

#include <functional>

// Takes the first free name for something new beside the user's files, so
// that nothing of theirs is ever replaced: `stem` + `suffix` itself, else
// "<stem> (2)<suffix>", "(3)" and so on ("MarevaneDmg_2.10.0 (2).zip"). `take`
// tries to create the thing under one path and must fail when the path is
// taken, whatever holds it. The path taken; empty when none could be.
QString takeFreeName(const QString& stem, const QString& suffix,
                     const std::function<bool(const QString& path)>& take);
