// One QCoreApplication for the tests, as the program has one when it starts the child.
#include "tests/support/qt_test_application.h"

#include <QCoreApplication>

VESK_QT_TEST_APPLICATION(QCoreApplication);
