/*
 * Hands the command line to the application and returns its exit code.
 */
#include "platform/app/Application.h"

int main(int argc, char** argv) { return gs::Application::run(argc, argv); }
