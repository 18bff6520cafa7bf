/*
 * Resolves the command line and the stored choice into one launch, then starts the web server, the
 * stop name's text file, both or neither. A bad address ends the start before either is made,
 * while a server that fails to start does not hold back the text file. Addresses go to stdout,
 * faults to stderr.
 */
#include "app/WebFront.h"

#include "app/AppWindows.h"
#include "panel/FarePanel.h"
#include "settings/WebChoiceStore.h"
#include "web/WebServer.h"
#include "web/WebTextFile.h"
#include "web/core/WebLaunch.h"

#include <cstdio>

namespace q58 {
namespace {

void say(FILE* to, const QString& text)
{
    std::fputs(("Q58: " + text + u'\n').toUtf8().constData(), to);
    // Flushed at once, since a redirected stdout is usually buffered and would hold the line back.
    std::fflush(to);
}

void startServer(const WebLaunch& launch, AppWindows& windows, RemoteTarget& target)
{
    FarePanel& panel = windows.farePanel();
    WebPolicy policy{*launch.address, launch.token.isEmpty() ? generatedToken() : launch.token};
    auto* server = new WebServer(
        target, [&panel] { return panel.image(); }, policy);
    // The picture callback keeps a reference to the panel, so the server is owned by it and cannot
    // outlive it.
    server->setParent(&panel);
    QObject::connect(&panel.panelImage(), &FarePanelImage::changed, server, &WebServer::pictureChanged);
    if (const auto fault = server->start()) {
        say(stderr, *fault + QStringLiteral("; running without it"));
        delete server;
        return;
    }
    const QString url = QStringLiteral("http://%1/").arg(authority(*launch.address));
    const QString token = QString::fromUtf8(policy.token);
    if (isLoopback(*launch.address))
        say(stdout, QStringLiteral("web page at %1 (control requests: token %2)").arg(url, token));
    else
        say(stdout, QStringLiteral("web page at %1?token=%2").arg(url, token));
}

} // namespace

void startWebFront(const QStringList& arguments, AppWindows& windows, RemoteTarget& target)
{
    const WebChoice stored = loadWebChoice();
    // A disabled stored choice counts as no stored address, but its token is still handed over.
    const auto launch = webLaunch(arguments, stored.enabled ? stored.listen : QString(), stored.token);
    if (const auto* fault = std::get_if<WebAddressError>(&launch)) {
        say(stderr, fault->message + QStringLiteral("; running without the web server"));
        return;
    }
    const WebLaunch& asked = std::get<WebLaunch>(launch);
    if (asked.address) startServer(asked, windows, target);
    if (!asked.textFile.isEmpty()) new WebTextFile(target, asked.textFile, &windows.farePanel());
}

} // namespace q58
