/*
 * Prepares the process heap before app::Main runs and supplies the exit code.
 */
#include "app/App.h"
#include "app/ProcessHeap.h"

int main(int argc, char** argv) {
  app::PrepareProcessHeap();
  return app::Main(argc, argv);
}
