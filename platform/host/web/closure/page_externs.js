// What the page's script uses from the page around it, so that the minifier keeps those names.
/** @externs */

/**
 * Places the canvas in the page's box for the screen (index.html).
 * @param {!HTMLCanvasElement} canvas
 * @param {number} width
 * @param {number} height
 * @return {{scale: number, whole: number}}
 */
function kelvaroPlaceScreen(canvas, width, height) {}
