#pragma once

#include <QNetworkRequest>
#include <QUrl>

// A network request that sends or receives nothing for this long fails: a
// stalled server must not keep a download or a listing waiting for the rest
// of the run.
inline constexpr int kTransferTimeout = 60'000; // ms

// The request of `url`, which fails after kTransferTimeout of silence.
inline QNetworkRequest timedRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeout);
    return request;
}
