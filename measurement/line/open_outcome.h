#pragma once
#include "measurement/line/serial_device.h"

#include <QSerialPort>

#include <string>

namespace vesk {

// The kind of a failed open, from Qt's error code and, where Qt folds
// several causes into one code, from the device's own access rights.
OpenOutcome ClassifyOpenError(QSerialPort::SerialPortError error, const std::string& device);

} // namespace vesk
