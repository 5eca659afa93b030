#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace testkit {

// What the server answers on one path.
struct HttpRoute
{
    enum class Delivery {
        Whole,    // the whole body, then the connection closes
        CutShort, // half the body under the full Content-Length, then the connection closes
        Stall,    // half the body, then nothing until releaseStalled() or the client gives up
    };

    int status = 200;
    // Sent as given, names in any case, after the status line.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Delivery delivery = Delivery::Whole;
    // Without it the body has no Content-Length: it ends with the connection.
    bool announceLength = true;
};

// One request as it arrived.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;        // the path with its query, as requested
    QByteArray authorization; // the Authorization header; empty when absent
    bool hasAuthorization = false;
};

// An HTTP/1.1 server on 127.0.0.1 at a port the system chooses, for tests of
// the network code: it serves the routes it is given (any other path gets a
// 404 with an empty body) and records every request.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    TestHttpServer();
    ~TestHttpServer() override;

    // Listens; false when no port could be had.
    bool start();
    quint16 port() const { return mServer.serverPort(); }
    // "http://127.0.0.1:<port>" followed by `target` (which starts with "/").
    QUrl url(const QByteArray& target) const;

    // Serves `route` for `target`: the path with its query when a route was
    // given for it, else the path alone.
    void setRoute(const QByteArray& target, const HttpRoute& route);

    const QList<HttpRequest>& requests() const { return mRequests; }
    // Sends the rest of every stalled body and closes those connections.
    void releaseStalled();

signals:
    void requestReceived(const testkit::HttpRequest& request);

private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const HttpRequest& request);
    const HttpRoute* routeFor(const QByteArray& target) const;

    QTcpServer mServer;
    QHash<QByteArray, HttpRoute> mRoutes;
    QList<HttpRequest> mRequests;
    QHash<QTcpSocket*, QByteArray> mPending; // what each connection sent so far
    // Stalled connections and the rest of their body.
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> mStalled;
};

// A redirect to `location`, as a site sends one.
HttpRoute redirectTo(const QByteArray& location);

// A chain of redirects across two servers, for the tests of the redirect
// rules: `start` on `first` is sent on, hop after hop, one letter of `hops` a
// hop, and the last hop leads to `target` (which the test serves):
//   'A', 'B'  http to the first or the second server;
//   'R'       a relative address, on the server the hop before reached;
//   'X'       plain http to 0.0.0.0 at the second server's port: not this
//             machine by the program's rule, yet it reaches the second server,
//             so a hop wrongly followed shows as a request there;
//   'F'       ftp to 0.0.0.0;
//   'L'       back to `start` on the first server: a loop.
// Hop k leads to "/hop<k>", which both servers send on to the next hop.
class RedirectChain
{
public:
    // Serves the chain.
    RedirectChain(TestHttpServer& first, TestHttpServer& second, const QByteArray& start, const QByteArray& hops,
                  const QByteArray& target);

    // Where the redirect counted from 1 leads, as the program names an
    // address; past a loop the chain goes round.
    QString location(int redirect) const;
    // How often the two servers were asked for where each hop leads, in
    // order, the target last: all 1 when the chain was followed through once.
    QList<qsizetype> timesAsked() const;
    // How often the two servers were asked for the target.
    qsizetype targetAsked() const { return timesAsked(mTarget); }

private:
    qsizetype timesAsked(const QByteArray& path) const;

    const TestHttpServer& mFirst;
    const TestHttpServer& mSecond;
    QByteArray mTarget;
    QList<QUrl> mLocations;
    // The path each hop leads to.
    QList<QByteArray> mPaths;
};

} // namespace testkit
