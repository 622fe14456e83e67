#pragma once

#include "FakeComputerRestart.h"
#include "FakeFiles.h"
#include "FakeRegistry.h"
#include "FakeServiceControl.h"
#include "FakeShell.h"
#include "FakeSockets.h"
#include "FakeSystem.h"
#include "FakeVersions.h"
#include "HeadlessGui.h"
#include "platform/Platform.h"

// Every fake, installed as the process-wide platform for as long as it lives.
struct TFakePlatform {
    TFakeRegistry Registry;
    TFakeSystem System;
    TFakeShell Shell;
    TFakeFiles Files;
    TFakeServiceControl ServiceControl{System};
    THeadlessGui Gui;
    TFakeVersions Versions;
    TFakeComputerRestart ComputerRestart{System};
    TFakeSockets Sockets{System};

    // One virtual clock: the system's, which its Sleep moves.
    TFakePlatform() : Previous(Platform()) {
        Gui.Clock = [this] { return System.Clock; };
        SetPlatform(Get());
    }
    ~TFakePlatform() { SetPlatform(Previous); }
    TFakePlatform(const TFakePlatform&) = delete;
    TFakePlatform& operator=(const TFakePlatform&) = delete;

    TPlatform Get() {
        return TPlatform{&Registry, &System,   &Shell,           &Files,  &ServiceControl,
                         &Gui,      &Versions, &ComputerRestart, &Sockets};
    }

private:
    TPlatform Previous;
};
