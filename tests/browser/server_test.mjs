// Real pages in Debian's chromium against the real phone server on 127.0.0.1, with a
// stand-in for the game's loop (phone_host): two phone-sized touch pages join seats 1
// and 2; seat 1 taps a letter and holds the spin; seat 2 is not on turn; a reload takes
// the same seat, a second device takes it over, a closed page lets go of its spin, and
// a wrong secret gets the refusal page.
// Usage: node server_test.mjs PHONE_HOST OUTPUT_FOLDER
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

const [hostProgram, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });

let failures = 0;
function check(holds, what) {
  console.log((holds ? 'ok   ' : 'FAIL ') + what);
  if (!holds) failures++;
}

// The stand-in loop, and the lines it prints: its port, the secrets, then actions.
const host = spawn(hostProgram, [], { stdio: ['pipe', 'pipe', 'inherit'] });
const lines = [];
let waiting = null;
createInterface({ input: host.stdout }).on('line', (line) => {
  lines.push(line);
  if (waiting) waiting();
});
// The first line from now on that starts with prefix, or null after the time given.
async function nextLine(prefix, ms = 5000, from = lines.length) {
  const end = Date.now() + ms;
  for (;;) {
    const found = lines.slice(from).find((l) => l.startsWith(prefix));
    if (found) return found;
    if (Date.now() > end) return null;
    await new Promise((resolve) => { waiting = resolve; setTimeout(resolve, 100); });
  }
}

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  const port = Number((await nextLine('port ', 5000, 0)).split(' ')[1]);
  const secrets = [];
  for (const seat of [1, 2, 3]) secrets.push((await nextLine('seat ' + seat, 5000, 0)).split(' ')[2]);
  const origin = 'http://127.0.0.1:' + port;
  const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const errors = [];
  async function openSeat(seat, secret = secrets[seat - 1]) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    if (secret === secrets[seat - 1]) {
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      page.on('pageerror', (e) => errors.push(String(e)));
    }
    const response = await page.goto(origin + '/' + seat + '/' + secret);
    return { context, page, response };
  }

  let from = lines.length;
  const one = await openSeat(1);
  await one.page.fill('#name', 'Ala Żak');
  await one.page.press('#name', 'Enter');
  check(await nextLine('join 1', 3000, from) !== null, 'seat 1 joins within 3 s');
  check(await nextLine('name 1 0 Ala Żak', 3000, from) !== null, 'seat 1 sets its name');
  await one.page.waitForFunction(() => document.querySelector('#turn').textContent === 'Twoja kolej!', null, { timeout: 3000 });

  const two = await openSeat(2);
  check(await nextLine('join 2', 3000, from) !== null, 'seat 2 joins');
  await two.page.waitForFunction(() => document.querySelector('#turn').textContent.startsWith('Kolej:'), null, { timeout: 3000 });
  check(await two.page.textContent('#turn') === 'Kolej: Ala Żak', 'seat 2 sees whose turn it is, by name');
  check(await two.page.$$eval('.key', (keys) => keys.every((k) => k.disabled)), 'seat 2 has every key disabled');

  // Seat 1's name, in other letters' case, is refused with its reason; what was typed stays.
  from = lines.length;
  await two.page.fill('#name', 'ala żak');
  await two.page.press('#name', 'Enter');
  await two.page.waitForFunction(() => document.querySelector('#name-problem').textContent !== '', null, { timeout: 3000 });
  check(await two.page.textContent('#name-problem') === 'To imię ma już inny gracz.', 'a name another seat has is refused, saying why');
  check(await two.page.inputValue('#name') === 'ala żak', 'the refused name stays in the field to mend');
  check(lines.slice(from).every((line) => !line.startsWith('name 2')), 'a refused name never reaches the loop');
  await two.page.screenshot({ path: join(outDir, 'phone-name-taken.png') });
  await two.page.fill('#name', 'Ola');
  await two.page.press('#name', 'Enter');
  check(await nextLine('name 2 0 Ola', 3000, from) !== null, 'the mended name is taken');
  check(await two.page.textContent('#name-problem') === '', 'and the reason is gone');

  from = lines.length;
  await one.page.tap('.key:nth-child(3)');
  check(await nextLine('key 1 3', 2000, from) !== null, 'a tapped key reaches the loop');
  await one.page.waitForFunction(() => document.querySelector('.key:nth-child(3)').classList.contains('used'), null, { timeout: 2000 });
  await one.page.screenshot({ path: join(outDir, 'phone-seat1.png') });
  await two.page.screenshot({ path: join(outDir, 'phone-seat2.png') });

  from = lines.length;
  await one.page.reload();
  check(await nextLine('join 1', 3000, from) !== null, 'a reload joins the same seat again');
  await one.page.waitForFunction(() => document.querySelector('.key:nth-child(3)').classList.contains('used'), null, { timeout: 3000 });

  from = lines.length;
  const again = await openSeat(1);
  await one.page.waitForSelector('text=Otwarto na innym urządzeniu', { timeout: 3000 });
  check(true, 'a second device takes the seat, the first is told');
  await again.page.waitForFunction(() => document.querySelector('#turn').textContent === 'Twoja kolej!', null, { timeout: 3000 });
  await one.page.waitForTimeout(1500);
  check(await one.page.isVisible('text=Otwarto na innym urządzeniu'), 'the first device does not take the seat back by itself');

  from = lines.length;
  const spin = await again.page.$('#spin');
  const box = await spin.boundingBox();
  const session = await again.context.newCDPSession(again.page);
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }] });
  check(await nextLine('spin_down 1', 2000, from) !== null, 'holding the spin button holds the wheel');
  await again.context.close();
  check(await nextLine('spin_up 1', 3000, from) !== null, 'a page closed while holding lets go');
  check(await nextLine('leave 1', 3000, from) !== null, 'and frees the seat');

  const wrong = await openSeat(1, '0'.repeat(32));
  check(wrong.response.status() === 403, 'a wrong secret is refused');
  check((await wrong.page.textContent('body')).includes('Zeskanuj kod'), 'with the refusal page');
  const other = await browser.newContext(phone);
  const byName = await other.newPage();
  const localhost = await byName.goto('http://localhost:' + port + '/1/' + secrets[0]);
  check(localhost.status() === 421, 'the page under another host name is refused');

  check(errors.length === 0, 'no page errors, nothing refused by the security policy: ' + errors.join('; '));
} finally {
  await browser.close();
  host.stdin.end();
}
console.log(failures ? failures + ' failed' : 'all passed');
process.exit(failures ? 1 : 0);
