// main of the GoogleTest window tests.
#include "support/ui_test_environment.h"

int main(int argc, char** argv) {
    filters::testing::PrepareUiTestProcess();
    return filters::testing::RunUiTests(argc, argv);
}
