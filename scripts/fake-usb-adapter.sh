#!/bin/sh
# Runs a command in a mount namespace of its own where the system knows one
# USB serial adapter (FTDI FT232R, serial A50285BI, as /dev/ttyUSB0), so that
# a picture of the Setup dialog's device list shows what a lab PC shows:
# maker, product and serial number. Only the command's view of /sys and
# /run/udev changes; nothing on the machine does.
# Usage (as root): unshare -m scripts/fake-usb-adapter.sh COMMAND [ARG...]
set -eu
mount -t tmpfs vesk-sys /sys
tty=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0
mkdir -p /sys/class/tty /sys/bus/usb-serial/drivers/ftdi_sio "$tty/tty/ttyUSB0"
printf 'MAJOR=188\nMINOR=0\nDEVNAME=ttyUSB0\n' >"$tty/tty/ttyUSB0/uevent"
echo 188:0 >"$tty/tty/ttyUSB0/dev"
ln -s /sys/class/tty "$tty/tty/ttyUSB0/subsystem"
ln -s "$tty/tty/ttyUSB0" /sys/class/tty/ttyUSB0
printf 'DRIVER=ftdi_sio\n' >"$tty/uevent"
ln -s /sys/bus/usb-serial "$tty/subsystem"
ln -s /sys/bus/usb-serial/drivers/ftdi_sio "$tty/driver"
# What udev would have recorded of the adapter.
mkdir -p /run/udev
mount -t tmpfs vesk-udev /run/udev
mkdir /run/udev/data
printf '%s\n' I:1 E:ID_VENDOR=FTDI E:ID_MODEL=FT232R_USB_UART 'E:ID_MODEL_ENC=FT232R\x20USB\x20UART' \
  E:ID_SERIAL_SHORT=A50285BI E:ID_VENDOR_ID=0403 E:ID_MODEL_ID=6001 >/run/udev/data/c188:0
# libudev trusts a /sys that is not sysfs only when told to.
export SYSTEMD_DEVICE_VERIFY_SYSFS=0
exec "$@"
