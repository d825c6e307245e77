// SPDX-License-Identifier: MIT

#include "platform/widgets/display_check.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *g_program = nullptr;
QtMessageHandler g_previousHandler = nullptr;
// Qt's platform warnings while it starts ("could not connect to display"): held
// back, dropped when the start fails (the German line says it), passed on when it succeeds.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> *g_held = nullptr;

void passOn(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

QString environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// The platform names Qt will try, as QT_QPA_PLATFORM or -platform give them
// ("wayland;xcb" tries both); empty when neither is given.
QStringList requestedPlatforms(int argc, char **argv)
{
    QString value = environment("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) && i + 1 < argc)
            value = QString::fromLocal8Bit(argv[i + 1]);
    }
    QStringList names;
    for (const QString &entry : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "xcb:option=value" names the platform before the colon.
        names.append(entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower());
    }
    return names;
}

bool platformHasDisplay(const QString &name)
{
    if (name == QLatin1String("xcb"))
        return !environment("DISPLAY").isEmpty();
    if (name.startsWith(QLatin1String("wayland")))
        return !environment("WAYLAND_DISPLAY").isEmpty();
    return true;   // offscreen, minimal, vnc, eglfs, linuxfb: no display variable needed
}

void printAndExit(const QString &reason)
{
    const QString program = QString::fromLocal8Bit(g_program ? g_program : "qz");
    const QString line = QStringLiteral("%1: %2\n"
                                        "Ohne Bildschirm läuft das Programm unter einem virtuellen: xvfb-run -a %1\n")
                             .arg(program, reason);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Installed while QApplication is being built: Qt reports a display it cannot
// reach, or no platform plugin that starts, as a fatal message and then aborts.
void startMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg
        && (message.contains(QLatin1String("could not connect to display"))
            || message.contains(QLatin1String("platform plugin")))) {
        const QString display = environment("DISPLAY");
        printAndExit(display.isEmpty()
                         ? QStringLiteral("Es kann kein Bildschirm geöffnet werden (die Anzeige ist nicht erreichbar).")
                         : QStringLiteral("Es kann kein Bildschirm geöffnet werden: die Anzeige „%1“ (DISPLAY) "
                                          "ist nicht erreichbar.").arg(display));
    }
    if (type != QtFatalMsg && context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        if (!g_held)
            g_held = new QList<HeldMessage>;
        g_held->append({type, QByteArray(context.category), message});
        return;
    }
    passOn(type, context, message);
}

} // namespace

namespace qz {

QString displayUnavailableReason(int argc, char **argv)
{
    QStringList platforms = requestedPlatforms(argc, argv);
    const bool chosen = !platforms.isEmpty();
    if (!chosen)
        platforms = {QStringLiteral("wayland"), QStringLiteral("xcb")};
    for (const QString &name : std::as_const(platforms)) {
        if (platformHasDisplay(name))
            return QString();
    }
    if (chosen && platforms.size() == 1 && platforms.first() == QLatin1String("xcb"))
        return QStringLiteral("Es kann kein Bildschirm geöffnet werden: DISPLAY ist nicht gesetzt.");
    if (chosen && platforms.size() == 1)
        return QStringLiteral("Es kann kein Bildschirm geöffnet werden: WAYLAND_DISPLAY ist nicht gesetzt.");
    return QStringLiteral("Es kann kein Bildschirm geöffnet werden: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.");
}

void requireDisplay(const char *program, int argc, char **argv)
{
    g_program = program;
    const QString reason = displayUnavailableReason(argc, argv);
    if (!reason.isEmpty())
        printAndExit(reason);
    g_previousHandler = qInstallMessageHandler(startMessageHandler);
}

void endDisplayStartCheck()
{
    qInstallMessageHandler(g_previousHandler);
    if (g_held) {
        for (const HeldMessage &held : std::as_const(*g_held)) {
            const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
            passOn(held.type, context, held.text);
        }
        delete g_held;
        g_held = nullptr;
    }
    g_previousHandler = nullptr;
}

} // namespace qz
