/*
 * Declares the socket server and the state it keeps for each connection: notifiers, unfinished
 * input, unsent output and a command channel.
 */
#pragma once

#include "sim/controlchannel.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zebu {

class ZebuSim;

// Serves the control language on a Unix stream socket; each connection has its own channel.
class ControlServer : public QObject {
    Q_OBJECT
public:
    explicit ControlServer(ZebuSim* sim, QObject* parent = nullptr);
    ~ControlServer() override;

    // On false, errorString() holds the reason and path() keeps its previous value.
    bool listen(const QString& path);
    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    struct Client {
        QSocketNotifier* notifier = nullptr;
        // Enabled only while out holds unsent bytes.
        QSocketNotifier* writer = nullptr;
        QByteArray buffer;
        QByteArray out;
        // Owned here and deleted by closeClient(), as Client has no destructor.
        ControlChannel* channel = nullptr;
    };
    void onAccept();
    void onClientReadable(int fd);
    void onClientWritable(int fd);
    void closeClient(int fd);

    ZebuSim* m_sim;
    // Stays -1 unless listening succeeded; the destructor relies on this.
    int m_fd = -1;
    QString m_path;
    QString m_error;
    QSocketNotifier* m_notifier = nullptr;
    QMap<int, Client> m_clients;
};

} // namespace zebu
