// Platform code only: the real platform services, bundled for the program entry and the tests.
#pragma once

#include "Win32ComputerRestart.h"
#include "Win32Files.h"
#include "Win32Gui.h"
#include "Win32Registry.h"
#include "Win32ServiceControl.h"
#include "Win32Shell.h"
#include "Win32Sockets.h"
#include "Win32System.h"
#include "Win32Versions.h"
#include "platform/Platform.h"

// Owns one object for each Win32 service. Get hands out pointers to these members, so a TPlatform
// from it stays valid only while this object lives, and a copy of this object would still point at
// the original's members.
struct TWin32Platform {
    TWin32Registry Registry;
    TWin32System System;
    TWin32Shell Shell;
    TWin32Files Files;
    TWin32ServiceControl ServiceControl;
    TWin32Gui Gui;
    TWin32Versions Versions;
    TWin32ComputerRestart ComputerRestart;
    TWin32Sockets Sockets;

    TPlatform Get() {
        return TPlatform{&Registry,       &System, &Shell,    &Files,
                         &ServiceControl, &Gui,    &Versions, &ComputerRestart, &Sockets};
    }
};
