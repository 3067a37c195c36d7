// The window tests run inside the application object the program itself
// makes, with everything its start-up installs (name, translations,
// appearance, icon): a step dropped from start-up fails them too.
#pragma once

#include <QtTest>

#include "Application.h"
#include "started_marker.h"

// The application takes no command line; Qt Test's own options (-o, the
// functions to run) go to Qt Test alone.
#define QUINTARO_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        MarkStarted();                                                                                                 \
        QuintaroApplication app(argc, argv);                                                                           \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
