/*
 * Constructs the application object before main, then hands control to AfxWinMain.
 */
#include "app/DravikApp.h"

CDravikApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
