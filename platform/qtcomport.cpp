/*
 * Drives one serial port through QSerialPort and keeps the property values whether or not it is
 * open. Setters store a value and apply it if the port is open; setPortOpen applies the stored
 * values after opening. Incoming bytes pass from received into m_input, raise OnComm while
 * RThreshold is 1, and leave through Input. When the device is lost, failed closes the port and
 * sets m_vanished, after which requireOpen throws PortNotFound until the next opening attempt.
 */
#include "qtcomport.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/commap.h"
#include "platform/comsettings.h"
#include "platform/portdiagnosis.h"
#include "platform/varnuerror.h"

Q_LOGGING_CATEGORY(lcPort, "varnu.port")

namespace {
const QString kMissing = QStringLiteral("Schnittstelle nicht vorhanden");
const QString kInUse = QStringLiteral("Schnittstelle belegt");
const QString kDenied = QStringLiteral("Zugriff auf die Schnittstelle verweigert");
const QString kNotOpen = QStringLiteral("Schnittstelle nicht geöffnet");

QSerialPort::Parity parityOf(char c)
{
    switch (c) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'S': return QSerialPort::SpaceParity;
    case 'M': return QSerialPort::MarkParity;
    default: return QSerialPort::NoParity;
    }
}
} // namespace

QtComPort::QtComPort(QObject* parent) : SerialPort(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtComPort::received);
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtComPort::failed);
}

QtComPort::~QtComPort()
{
    if (m_port.isOpen())
        m_port.close();
}

// The number can change only while the port is closed; ComMap turns it into a device path at the
// next opening.
void QtComPort::setCommPort(int port)
{
    if (m_port.isOpen())
        throw VarnuError(ErrNo::PortOpenNotAllowed,
                         QStringLiteral("Vorgang bei geöffneter Schnittstelle nicht zulässig"));
    if (port < 0)
        throw VarnuError(ErrNo::InvalidPropertyValue, QStringLiteral("Ungültige Schnittstellennummer %1").arg(port));
    m_commPort = port;
}

void QtComPort::setPortOpen(bool open)
{
    // Waiting bytes are dropped on every call, even when the port already has the wanted state.
    m_input.clear();
    if (!open) {
        if (m_port.isOpen())
            m_port.close();
        return;
    }
    if (m_port.isOpen())
        return;

    // The state of the last opening goes first: with m_vanished still set, requireOpen would throw
    // on the newly opened port.
    m_hint.clear();
    m_vanished = false;
    m_device = ComMap::devicePath(m_commPort);
    if (m_device.isEmpty()) {
        m_hint = QStringLiteral("Für Com %1 ist kein Gerät eingetragen.").arg(m_commPort);
        throw VarnuError(ErrNo::PortNotFound, kMissing);
    }
    if (!QFileInfo::exists(m_device)) {
        m_hint = PortDiagnosis::missingHint(m_device);
        qCWarning(lcPort) << m_hint;
        throw VarnuError(ErrNo::PortNotFound, kMissing);
    }
    m_pty = PortDiagnosis::isPty(m_device);
    // The resolved path is opened, the same path from which removeOrphanedLock derives the name of
    // the lock file.
    m_port.setPortName(QFileInfo(m_device).canonicalFilePath());
    bool opened = m_port.open(QIODevice::ReadWrite);
    if (!opened && m_port.error() == QSerialPort::PermissionError && PortDiagnosis::removeOrphanedLock(m_device)) {
        m_port.clearError();
        opened = m_port.open(QIODevice::ReadWrite);
    }
    if (!opened) {
        const QSerialPort::SerialPortError error = m_port.error();
        const QString qtText = m_port.errorString();
        m_port.clearError();
        // PortOpenFailed is the fallback; the branches below replace it where the cause can be
        // narrowed down.
        VarnuError failure(ErrNo::PortOpenFailed, QStringLiteral("Schnittstellenfehler: %1").arg(qtText));
        if (error == QSerialPort::DeviceNotFoundError) {
            m_hint = PortDiagnosis::missingHint(m_device);
            failure = VarnuError(ErrNo::PortNotFound, kMissing);
        } else if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError) {
            // Qt says "permission" for a held lock file and for EBUSY (TIOCEXCL) as well.
            const QByteArray path = QFile::encodeName(m_device);
            // access tells the two apart: EACCES means that the user lacks the rights, any other
            // result is taken as the port being in use.
            if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
                m_hint = PortDiagnosis::permissionHint(m_device);
                failure = VarnuError(ErrNo::PortAccessDenied, kDenied);
            } else {
                m_hint = PortDiagnosis::inUseHint(m_device);
                failure = VarnuError(ErrNo::PortInUse, kInUse);
            }
        }
        qCWarning(lcPort) << "opening" << m_device << "failed:" << qtText << "-" << m_hint;
        throw failure;
    }
    qCInfo(lcPort) << "opened" << m_device << (m_pty ? "(pseudo-terminal)" : "");
    // The stored values were accepted when they were set; an opening applies them without
    // failing on the ones this device cannot take.
    try {
        // Handshake has to come before RTS, because applyRts asks the port for its flow control.
        applySettings();
        applyHandshaking();
        applyRts();
    } catch (const VarnuError& e) {
        qCWarning(lcPort) << e.description;
    }
    // Discards bytes that arrived before the settings were applied.
    m_port.clear(QSerialPort::Input);
}

void QtComPort::propertyFailure(const QString& what)
{
    const QString text = m_port.errorString();
    m_port.clearError();
    throw VarnuError(ErrNo::InvalidPropertyValue,
                     QStringLiteral("Ungültiger Eigenschaftswert: %1 (%2)").arg(what, text));
}

// Does nothing on a closed port; the text then waits in m_settings for the next opening. A refused
// baud rate is reported on a pseudo-terminal too, while the other refusals are ignored there.
void QtComPort::applySettings()
{
    const auto s = ComSettings::parse(m_settings);
    if (!s || !m_port.isOpen())
        return;
    if (!m_port.setBaudRate(s->baud))
        propertyFailure(QStringLiteral("Baudrate %1").arg(s->baud));
    // A pty has no line: parity and 7 data bits do not apply there.
    if (!m_port.setParity(parityOf(s->parity)) && !m_pty)
        propertyFailure(QStringLiteral("Parität %1").arg(QLatin1Char(s->parity)));
    if (!m_port.setDataBits(QSerialPort::DataBits(s->dataBits)) && !m_pty)
        propertyFailure(QStringLiteral("%1 Datenbits").arg(s->dataBits));
    const auto stop = s->oneAndHalfStop ? QSerialPort::OneAndHalfStop
        : s->stopBits == 2              ? QSerialPort::TwoStop
                                        : QSerialPort::OneStop;
    if (!m_port.setStopBits(stop) && !m_pty)
        propertyFailure(QStringLiteral("Stop-Bits %1").arg(s->stopBits));
    // Removes the error that an ignored refusal on a pseudo-terminal may have left behind.
    m_port.clearError();
}

void QtComPort::applyHandshaking()
{
    if (!m_port.isOpen())
        return;
    // Modes 2 and 3 are the same to the port: both become hardware control.
    const auto flow = m_handshaking == 1 ? QSerialPort::SoftwareControl
        : m_handshaking >= 2             ? QSerialPort::HardwareControl
                                         : QSerialPort::NoFlowControl;
    if (!m_port.setFlowControl(flow) && !m_pty)
        propertyFailure(QStringLiteral("Handshake %1").arg(m_handshaking));
    m_port.clearError();
}

void QtComPort::applyRts()
{
    // Under RTS/CTS handshake the driver drives RTS itself.
    if (!m_port.isOpen() || m_pty || m_port.flowControl() == QSerialPort::HardwareControl)
        return;
    if (!m_port.setRequestToSend(m_rts))
        propertyFailure(QStringLiteral("RTS"));
}

// Tries the new text on the port and, if a value is refused, restores the old text, applies it and
// passes the error on. The second applySettings is needed because the first may have set some
// values before it threw, such as the baud rate before a refused parity.
void QtComPort::setSettings(const QString& settings)
{
    if (!ComSettings::parse(settings))
        throwInvalidSettings(settings);
    const QString previous = m_settings;
    m_settings = settings;
    try {
        applySettings();
    } catch (...) {
        m_settings = previous;
        applySettings();
        throw;
    }
}

void QtComPort::setHandshaking(int mode)
{
    if (mode < 0 || mode > 3)
        throw VarnuError(ErrNo::InvalidPropertyValue,
                         QStringLiteral("Ungültiger Eigenschaftswert: Handshake %1").arg(mode));
    m_handshaking = mode;
    applyHandshaking();
}

void QtComPort::setRTSEnable(bool on)
{
    m_rts = on;
    applyRts();
}

// m_vanished is tested first: failed has closed the port as well, so the other check alone would
// report PortNotOpen instead of the missing device.
void QtComPort::requireOpen() const
{
    if (m_vanished)
        throw VarnuError(ErrNo::PortNotFound, kMissing);
    if (!m_port.isOpen())
        throw VarnuError(ErrNo::PortNotOpen, kNotOpen);
}

// The bytes go into QSerialPort's buffer and are sent later from the event loop; until then they
// count in OutBufferCount.
void QtComPort::Output(const QByteArray& bytes)
{
    requireOpen();
    if (m_port.write(bytes) != bytes.size())
        throw VarnuError(
            ErrNo::PortNotOpen,
            QStringLiteral("Schreiben auf die Schnittstelle fehlgeschlagen: %1").arg(m_port.errorString()));
}

QByteArray QtComPort::Input()
{
    requireOpen();
    return m_input.take(m_inputLen);
}

// Just the value 0 acts. It empties m_input as well as what QSerialPort and the driver still hold.
void QtComPort::setInBufferCount(int zero)
{
    requireOpen();
    if (zero != 0)
        return;
    m_input.clear();
    m_port.clear(QSerialPort::Input);
}

// Adds what Qt still buffers to what the driver has not sent yet: 10 bytes in Qt and 6 in the
// kernel give 16. If the ioctl fails, Qt's part counts alone.
int QtComPort::OutBufferCount() const
{
    if (!m_port.isOpen())
        return 0;
    int kernel = 0;
    if (m_port.handle() >= 0 && ::ioctl(m_port.handle(), TIOCOUTQ, &kernel) != 0)
        kernel = 0;
    return int(m_port.bytesToWrite()) + kernel;
}

void QtComPort::setOutBufferCount(int zero)
{
    requireOpen();
    if (zero == 0)
        m_port.clear(QSerialPort::Output);
}

void QtComPort::received()
{
    const QByteArray bytes = m_port.readAll();
    // With 1048570 bytes waiting, room is 6: of 10 new bytes the first 6 are kept and 4 are
    // dropped.
    const qsizetype room = InputCap - InBufferCount();
    if (bytes.size() > room)
        qCWarning(lcPort) << "input buffer full; dropped" << bytes.size() - std::max<qsizetype>(room, 0) << "bytes";
    const QByteArray kept = bytes.left(std::max<qsizetype>(room, 0));
    m_input.append(kept);
    // A handler of OnComm may close the port or change RThreshold, so both are checked before each
    // event. All kept bytes are already in m_input when the first event goes out.
    for (qsizetype i = 0; i < kept.size() && m_rThreshold == 1 && m_port.isOpen(); ++i) {
        m_commEvent = ComEvent::Receive;
        Q_EMIT OnComm();
    }
}

void QtComPort::failed(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    // The device went away (adapter unplugged, the far end of a pty closed): Qt would report
    // it on every pass of the event loop. Close once; later use reports 8002.
    m_hint = PortDiagnosis::vanishedHint(m_device);
    qCWarning(lcPort) << m_hint;
    // Taken before the flag is set and the port closed, so that Vanished goes out once per
    // opening; the handler then finds the port already closed.
    const bool wasOpen = m_port.isOpen() && !m_vanished;
    m_vanished = true;
    m_port.clearError();
    if (m_port.isOpen())
        m_port.close();
    if (wasOpen)
        Q_EMIT Vanished(m_hint);
}
