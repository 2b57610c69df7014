#include "engine/FileDelTimer.h"

TFileDelTimer *FileDelTimer = nullptr;

TFileDelTimer::TFileDelTimer(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    FileDelTimer = this;
}

TFileDelTimer::~TFileDelTimer()
{
    if (FileDelTimer == this)
        FileDelTimer = nullptr;
}
