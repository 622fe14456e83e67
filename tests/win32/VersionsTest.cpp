/*
 * Checks FileVersionText on real files in the product directory with the Win32 platform installed:
 * two executables report their version resources as dotted text, while a missing file or a file
 * with no version resource gives an empty string.
 */
#include "environment/InstalledVersions.h"
#include "platform/win32/Win32Platform.h"

#include "ProductVersion.h"

#include <gtest/gtest.h>

TEST(RealVersions, FileVersionTextOfTheStandIns) {
    TWin32Platform real;
    const TPlatform previous = Platform();
    // The platform is restored by hand at the end; only EXPECT checks come between, so a failure
    // cannot skip the restore.
    SetPlatform(real.Get());
    const std::string product = VELK_PRODUCT_DIR;
    EXPECT_EQ(FileVersionText(product + "VELK Server.exe"), "7.1.0.0");
    EXPECT_EQ(FileVersionText(product + "VELKImport.exe"), "7.0.65535.1");
    EXPECT_EQ(FileVersionText(product + "missing.exe"), "");
    EXPECT_EQ(FileVersionText(product + "..\\wineboot.log"), ""); // no version resource
    SetPlatform(previous);
}

// The project's version reaches the tool's version resource, which is what the about page shows.
TEST(RealVersions, TheToolCarriesTheProjectVersion) {
    TWin32Platform real;
    const TPlatform previous = Platform();
    SetPlatform(real.Get());
    EXPECT_EQ(FileVersionText(std::string(VELK_PRODUCT_DIR) + "VELKProbeAdmin.exe"),
              VELK_PRODUCT_VERSION);
    SetPlatform(previous);
}
