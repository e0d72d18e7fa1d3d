/* Watches a rectangle of the X screen closely, for the live benchmark: a screenshot
 * program takes tens of milliseconds, this reads the rectangle every half millisecond.
 * Times are the wall clock in milliseconds, as a page's performance.timeOrigin + now().
 *
 *   screen_watch change X Y W H TIMEOUT_MS
 *       prints "ready", then the time the rectangle first differs from what it showed
 *       (or "timeout")
 *   screen_watch frames X Y W H STILL_MS TIMEOUT_MS
 *       prints "ready"; from the first change on, records every change until the
 *       rectangle stands still for STILL_MS, then prints the first and last change's
 *       times, the frames seen and the longest gap between two of them in ms
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void rest(void)
{
    struct timespec t = {0, 500000};
    nanosleep(&t, NULL);
}

/* The rectangle's pixels into buffer (w * h words). */
static void grab(Display* display, int x, int y, int w, int h, unsigned long* buffer)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, w, h, AllPlanes, ZPixmap);
    if (!image) {
        fprintf(stderr, "screen_watch: cannot read the screen\n");
        exit(1);
    }
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++)
            buffer[row * w + col] = XGetPixel(image, col, row);
    XDestroyImage(image);
}

int main(int argc, char** argv)
{
    const int frames = argc == 8 && strcmp(argv[1], "frames") == 0;
    if (!frames && !(argc == 7 && strcmp(argv[1], "change") == 0)) {
        fprintf(stderr, "usage: screen_watch change X Y W H TIMEOUT_MS | frames X Y W H STILL_MS TIMEOUT_MS\n");
        return 2;
    }
    const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    const double still = frames ? atof(argv[6]) : 0, timeout = atof(argv[frames ? 7 : 6]);
    Display* display = XOpenDisplay(NULL);
    if (!display || w < 1 || h < 1) {
        fprintf(stderr, "screen_watch: no display, or an empty rectangle\n");
        return 1;
    }
    const size_t bytes = (size_t)w * h * sizeof(unsigned long);
    unsigned long* shown = malloc(bytes);
    unsigned long* seen = malloc(bytes);
    grab(display, x, y, w, h, shown);
    printf("ready\n");
    fflush(stdout);

    const double start = now_ms();
    double first = 0, last = 0, longest = 0;
    int count = 0;
    for (;;) {
        rest();
        grab(display, x, y, w, h, seen);
        const double t = now_ms();
        if (memcmp(seen, shown, bytes) != 0) {
            memcpy(shown, seen, bytes);
            if (!frames) {
                printf("%.3f\n", t);
                return 0;
            }
            if (count == 0)
                first = t;
            else if (t - last > longest)
                longest = t - last;
            last = t;
            count++;
        } else if (count > 0 && t - last >= still) {
            printf("%.3f %.3f %d %.3f\n", first, last, count, longest);
            return 0;
        }
        if (t - start > timeout) {
            printf("timeout\n");
            return 0;
        }
    }
}
