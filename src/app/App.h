#pragma once
// Entry point shared by the executable and the command-line tests.
namespace app {
int Main(int argc, char** argv);
}
